#pragma once

#include <string>

/// The Java launcher's test channel for the social login on the title
/// (nativeCommand "title_..."): shows whether the title is up, presses its
/// login or logout button and reports what a player would see. Sets handled
/// to false for a command that is not one of these.
bool runFacebookPeerCommand(const std::string& command, bool& handled);
