#pragma once

#include <QPixmap>
#include <QSize>

namespace quarmel {

// The pictures of the game's default look that the designer's mock-ups show until the user
// picks files of their own. They are drawn when asked for, at the size asked for.
enum class Sample {
    WelcomeSky,
    Logo,
    EasyButton,
    MediumButton,
    DifficultButton,
    PlayButton,
    GameBackdrop,
    TimeBar,
    TimeIcon,
    SeekTrack,
    SeekFill,
    FindButton,
    HelpButton,
    HelpCount,
    PairPicture,
    Spot,
    DifferenceRing,
    ResultPanel,
    ExitButton,
    ReplayButton,
    NextButton,
    TitleIcon,
};

QPixmap SamplePicture(Sample sample, QSize size);

} // namespace quarmel
