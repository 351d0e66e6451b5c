#pragma once

#include "detect/PairCheck.h"

#include <QJsonObject>
#include <QString>
#include <vector>

namespace quarmel {

// One place a check of a project's marks reports.
struct CheckFinding {
    enum class Kind { Unmarked, EmptyMark };
    Kind kind = Kind::Unmarked;
    int pair = 0; // 1-based, in the project's order
    QString caption;
    Rect place;   // corners in order
    int mark = 0; // 1-based, for an empty mark
};

// The findings of one pair's check, its unmarked places first.
std::vector<CheckFinding> FindingsOf(const TDifferenceInfo& pair, int number,
                                     const PairCheck& check);

// "pair N (caption): unmarked difference at LEFT,TOP WIDTHxHEIGHT" or
// "pair N (caption): mark M covers no difference".
QString FindingLine(const CheckFinding& finding);

// {"kind": "unmarked" or "empty-mark", "pair", "caption", "left", "top", "width", "height"}.
QJsonObject FindingObject(const CheckFinding& finding);

// "pair N (caption)", how a check names a pair.
QString PairName(int number, const QString& caption);

} // namespace quarmel
