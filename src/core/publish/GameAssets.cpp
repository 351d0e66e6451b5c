#include "publish/GameAssets.h"

#include "publish/AppResource.h"
#include "settings/User.h"

#include <algorithm>
#include <cassert>

namespace quarmel {

namespace {

const GameAsset Assets[] = {
    {&TUser::applicationIcon, AssetPage::Basic, "Game icon", "res/drawable/icon.png"},
    {&TUser::adBarImage, AssetPage::Basic, "Ad bar", "res/drawable-mdpi/ad_preload.jpg"},

    {&TUser::welcomeBackground, AssetPage::Welcome, "Welcome background",
     "res/drawable-mdpi/welcomebg.jpg"},
    {&TUser::welcomeTitle, AssetPage::Welcome, "Game logo", "res/drawable-mdpi/flag.png"},
    {&TUser::easyLevel, AssetPage::Welcome, "Easy level", "res/drawable-mdpi/button_easy.png"},
    {&TUser::selectedEasyLevel, AssetPage::Welcome, "Easy level selected",
     "res/drawable-mdpi/button_easy_selected.png"},
    {&TUser::mediumLevel, AssetPage::Welcome, "Medium level",
     "res/drawable-mdpi/button_medium.png"},
    {&TUser::selectedMediumLevel, AssetPage::Welcome, "Medium level selected",
     "res/drawable-mdpi/button_medium_selected.png"},
    {&TUser::difficultLevel, AssetPage::Welcome, "Difficult level",
     "res/drawable-mdpi/button_difficult.png"},
    {&TUser::selectedDifficultLevel, AssetPage::Welcome, "Difficult level selected",
     "res/drawable-mdpi/button_difficult_selected.png"},
    {&TUser::playButton, AssetPage::Welcome, "Play button", "res/drawable-mdpi/button_start.png"},
    {&TUser::selectedPlayButton, AssetPage::Welcome, "Play button selected",
     "res/drawable-mdpi/button_start_select.png"},

    {&TUser::gameBackground, AssetPage::Game, "Game background", "res/drawable-mdpi/playbg.jpg"},
    {&TUser::timeBackground, AssetPage::Game, "Time background", "res/drawable-mdpi/timebg.jpg"},
    {&TUser::timeIcon, AssetPage::Game, "Time icon", "res/drawable-mdpi/time.png"},
    {&TUser::seekbarBackground, AssetPage::Game, "Progress bar background",
     "res/drawable-mdpi/seekbg.png"},
    {&TUser::seekbar, AssetPage::Game, "Progress bar icon", "res/drawable-mdpi/seek.png"},
    {&TUser::findButton, AssetPage::Game, "Find button", "res/drawable-mdpi/button_find.png"},
    {&TUser::selectedFindButton, AssetPage::Game, "Find button selected",
     "res/drawable-mdpi/button_find_selected.png"},
    {&TUser::differenceIcon, AssetPage::Game, "Difference icon", "res/drawable-mdpi/circle.png"},

    {&TUser::resultBackground, AssetPage::Result, "Result report background",
     "res/drawable-mdpi/tipbg.png"},
    {&TUser::exitButton, AssetPage::Result, "Exit button", "res/drawable-mdpi/button_quit.png"},
    {&TUser::replayButton, AssetPage::Result, "Replay button",
     "res/drawable-mdpi/button_replay.png"},
    {&TUser::nextButton, AssetPage::Result, "Next button", "res/drawable-mdpi/button_next.png"},

    {&TUser::music_StartBg, AssetPage::Music, "Start background", "assets/bg.ogg"},
    {&TUser::music_GameBg, AssetPage::Music, "Game background", "assets/back2new.ogg"},
    {&TUser::music_Alarm, AssetPage::Music, "Alarm", "assets/alarm.ogg"},
    {&TUser::music_Success, AssetPage::Music, "Win", "assets/win.ogg"},
    {&TUser::music_Failed, AssetPage::Music, "Lose", "assets/lose.ogg"},
};

} // namespace

QString TemplateFolder() {
    return TReraZerorazodoDuRazResource().getRootPath();
}

std::span<const GameAsset> GameAssets() {
    return Assets;
}

std::vector<const GameAsset*> GameAssetsOn(AssetPage page) {
    std::vector<const GameAsset*> assets;
    for (const GameAsset& asset : Assets) {
        if (asset.page == page)
            assets.push_back(&asset);
    }
    return assets;
}

const GameAsset& GameAssetOf(QString TUser::*setting) {
    const auto* asset = std::ranges::find(Assets, setting, &GameAsset::setting);
    assert(asset != std::end(Assets));
    return *asset;
}

QString TemplateFile(const GameAsset& asset) {
    return TemplateFolder() + QLatin1String(asset.path);
}

} // namespace quarmel
