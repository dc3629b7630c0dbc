#pragma once

/// The counts the map's badges show: daily tasks done and not yet claimed,
/// and achievement tiers reached and not yet claimed. Read from the store
/// with the tasks' and achievements' targets.
namespace MapBadges {
/// Task kinds 0-8, 10 and 11 (buying props is never shown).
int claimableTasks();
int claimableAchievements();
}  // namespace MapBadges
