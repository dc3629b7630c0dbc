#pragma once

#include <string>
#include <vector>

// The difficulty the levels are tuned to: for every level, the share of
// first attempts the player model (tools/bot) should win. It is written as
// rules in tools/levelgen/curve.txt and expanded here, one point per level.
enum class CurveKind { Ordinary, Hard, Intro };

struct CurvePoint {
    int level = 0;
    double rate = 0;  // per cent of first attempts won
    CurveKind kind = CurveKind::Ordinary;
};

using TargetCurve = std::vector<CurvePoint>; // index level - 1, one per level

const char* curveKindName(CurveKind kind);

// Reads the rules. introLevels are the levels whose tutorial page brings in
// something new; they keep at least the file's intro rate. Throws
// std::runtime_error naming the file and line of the first bad rule, or the
// rule the expanded curve breaks (a section without a rule, two hard levels
// in a row).
TargetCurve parseCurve(const std::string& text, const std::string& sourceName, const std::vector<int>& introLevels);
// The same from a file, with the generator's own introduction levels.
TargetCurve readCurve(const std::string& path);
