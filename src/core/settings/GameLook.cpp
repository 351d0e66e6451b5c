/*
 * Maps every value of a GameLook to the element it is stored under, and reads and writes those
 * values with the same text conversions as the settings file. The Fields table holds member
 * pointers of three types. LookValue and SetLookValue resolve an entry against a look with
 * std::visit, and ReadLook and WriteLook walk the table in order, so the table's order is the
 * order of the children written.
 */
#include "settings/GameLook.h"

namespace quarmel {

namespace {

// The element names are those of the settings file since its first version.
const LookField Fields[] = {
    {"adBarImage", &GameLook::adBarPicture},
    {"addStaticAd", &GameLook::showStaticAd},
    {"adUrl", &GameLook::staticAdLink},
    {"totalTime", &GameLook::roundSeconds},
    {"reduceTime", &GameLook::secondsLessPerRound},
    {"imageNumber", &GameLook::firstRoundPairs},
    {"addedNumer", &GameLook::pairsAddedPerRound},
    {"helpNumber", &GameLook::hintsPerRound},
    {"welcomeBackground", &GameLook::welcomeBackground},
    {"welcomeTitle", &GameLook::welcomeTitle},
    {"easyLevel", &GameLook::easyLevel},
    {"selectedEasyLevel", &GameLook::selectedEasyLevel},
    {"mediumLevel", &GameLook::mediumLevel},
    {"selectedMediumLevel", &GameLook::selectedMediumLevel},
    {"difficultLevel", &GameLook::difficultLevel},
    {"selectedDifficultLevel", &GameLook::selectedDifficultLevel},
    {"playButton", &GameLook::playButton},
    {"selectedPlayButton", &GameLook::selectedPlayButton},
    {"gameBackground", &GameLook::gameBackground},
    {"timeBackground", &GameLook::timeBackground},
    {"timeIcon", &GameLook::timeIcon},
    {"seekbarBackground", &GameLook::progressBarBackground},
    {"seekbar", &GameLook::progressBar},
    {"findButton", &GameLook::findButton},
    {"selectedFindButton", &GameLook::selectedFindButton},
    {"differenceIcon", &GameLook::differenceIcon},
    {"resultBackground", &GameLook::resultBackground},
    {"exitButton", &GameLook::exitButton},
    {"replayButton", &GameLook::replayButton},
    {"nextButton", &GameLook::nextButton},
    {"lng_UsedTime", &GameLook::usedTimeText},
    {"lng_WantExit", &GameLook::wantExitText},
    {"lng_LeaveNum", &GameLook::differencesLeftText},
    {"lng_Exit", &GameLook::exitText},
    {"lng_OK", &GameLook::okText},
    {"lng_Cancel", &GameLook::cancelText},
    {"lng_Success", &GameLook::successText},
    {"lng_Failed", &GameLook::failedText},
    {"lng_AllPlayed", &GameLook::allPlayedText},
    {"lng_Score", &GameLook::scoreText},
    {"lng_ContinueRound", &GameLook::continueRoundText},
    {"music_StartBg", &GameLook::startMusic},
    {"music_GameBg", &GameLook::gameMusic},
    {"music_Alarm", &GameLook::alarmSound},
    {"music_Success", &GameLook::winSound},
    {"music_Failed", &GameLook::loseSound},
    {"compactPictures", &GameLook::compactPictures},
};

} // namespace

std::span<const LookField> LookFields() {
    // The span covers the whole static array, so its entries stay valid for the program's lifetime
    // and may be held by reference.
    return Fields;
}

ConfigProperty::Value LookValue(const GameLook& look, const LookField& field) {
    // The member's type picks the Value alternative: an int32 member gives int32, bool gives bool
    // and QString gives QString; the double alternative never comes from here.
    return std::visit([&](auto member) -> ConfigProperty::Value { return look.*member; },
                      field.member);
}

void SetLookValue(GameLook& look, const LookField& field, const ConfigProperty::Value& value) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(look.*member)>;
            // look.*member is an lvalue reference, so the reference is removed to get the member's
            // type. std::get throws std::bad_variant_access when value holds another alternative,
            // so value must have the type LookValue gives for the same field.
            look.*member = std::get<T>(value);
        },
        field.member);
}

void ReadLook(XmlNode node, GameLook& look) {
    for (const LookField& field : Fields) {
        const XmlNode child = TXmlHelper::getChild(node, QString::fromLatin1(field.element), 0);
        // A missing element leaves the member as it is, so a file written before a field existed
        // still reads, with that field keeping its current value.
        if (!child)
            continue;
        if (const auto value =
                ParseConfigValue(LookValue(look, field), TXmlHelper::getValue(child)))
            SetLookValue(look, field, *value);
    }
}

void WriteLook(TXmlHelper& xml, XmlNode node, const GameLook& look) {
    for (const LookField& field : Fields)
        xml.AddNodeWithValue(node, QString::fromLatin1(field.element),
                             ConfigValueText(LookValue(look, field)));
}

} // namespace quarmel
