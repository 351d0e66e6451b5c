/*
 * Turns the check of one pair's marks into findings, and renders each finding as a text line or as
 * a JSON object for the check command. FindingsOf collects the findings, PairName names the pair,
 * and FindingLine and FindingObject format a single finding. Width and height are always derived
 * from the stored corners.
 */
#include "CheckReport.h"

#include <algorithm>

namespace quarmel {

std::vector<CheckFinding> FindingsOf(const TDifferenceInfo& pair, int number,
                                     const PairCheck& check) {
    std::vector<CheckFinding> findings;
    // Unmarked places carry mark number 0.
    for (const Rect& place : check.unmarked)
        findings.push_back({CheckFinding::Kind::Unmarked, number, pair.caption, place, 0});
    for (const std::int32_t index : check.emptyMarks) {
        const Rect mark = pair.getDifference(index);
        // A mark's corners may be stored in either order, so min and max put them in order. Left
        // 80 and Right 20 become 20 to 80, a width of 60. The 0-based index is stored as index +
        // 1.
        findings.push_back({CheckFinding::Kind::EmptyMark, number, pair.caption,
                            Rect{std::min(mark.Left, mark.Right), std::min(mark.Top, mark.Bottom),
                                 std::max(mark.Left, mark.Right), std::max(mark.Top, mark.Bottom)},
                            index + 1});
    }
    return findings;
}

QString PairName(int number, const QString& caption) {
    return QStringLiteral("pair %1 (%2)").arg(number).arg(caption);
}

QString FindingLine(const CheckFinding& finding) {
    const QString pair = PairName(finding.pair, finding.caption) + QStringLiteral(": ");
    if (finding.kind == CheckFinding::Kind::EmptyMark)
        return pair + QStringLiteral("mark %1 covers no difference").arg(finding.mark);
    // Width and height come from the ordered corners: Left 20, Right 80, Top 5, Bottom 35 prints
    // "20,5 60x30".
    return pair + QStringLiteral("unmarked difference at %1,%2 %3x%4")
                      .arg(finding.place.Left)
                      .arg(finding.place.Top)
                      .arg(finding.place.Right - finding.place.Left)
                      .arg(finding.place.Bottom - finding.place.Top);
}

QJsonObject FindingObject(const CheckFinding& finding) {
    // The object holds no mark number, so an empty mark is identified only by its kind and place.
    return {{"kind", finding.kind == CheckFinding::Kind::EmptyMark ? "empty-mark" : "unmarked"},
            {"pair", finding.pair},
            {"caption", finding.caption},
            {"left", finding.place.Left},
            {"top", finding.place.Top},
            {"width", finding.place.Right - finding.place.Left},
            {"height", finding.place.Bottom - finding.place.Top}};
}

} // namespace quarmel
