#pragma once

namespace quarmel {

// The entries of the program's string table (Language/English.lng) by name, each with the role
// its comment in that file gives. The numbers are the keys of the language files, which
// translations rely on: never renumber an entry.
enum class Text : int {
    // Publish wizard: the key store location is empty.
    NoStoreChosen = 36,
    // Publish wizard: the chosen key store file does not exist.
    NoStoreThere = 37,
    // Publish wizard, new key store: a file already exists at the location.
    NewStoreExists = 38,
    // Publish wizard: the key store password is empty.
    NoStorePassword = 39,
    // Publish wizard, new key store: the password is too short.
    ShortPassword = 40,
    // Publish wizard, new key store: password and confirmation differ.
    PasswordsDiffer = 41,
    // Publish wizard: the key password is empty.
    NoKeyPassword = 42,
    // Publish wizard: the destination of the package is empty.
    NoDestination = 44,
    // Publish wizard: question before replacing an existing package (the path).
    ReplacePackage = 45,
    // Publish wizard, new key store: the validity is empty.
    NoValidity = 46,
    // Publish wizard, new key store: the validity is below 25 years.
    ShortValidity = 47,
    // Publish wizard, new key store: no field of the certificate owner is filled in.
    NoOwnerName = 48,
    // Publish wizard: no key is selected.
    NoKeyChosen = 49,
    // Publish wizard: window caption (the application name).
    PublishCaption = 50,
    // Publishing: the template's code file fails its check.
    TemplateDamaged = 51,
    // Publish wizard: a key store or key password is wrong.
    WrongPassword = 52,
    // Publishing: the package archive could not be made.
    PackingFailed = 54,
    // Publish wizard, result page: success (the package's file name).
    PackageBuilt = 55,
    // Publish wizard, result page: link to the package's folder (the folder).
    OpenPackageFolder = 56,
    // Document: how to publish an application (file name beside the program).
    PublishGuide = 57,
    // Document: how to test an application on a phone or an emulator (file name beside the
    // program).
    TestOnDeviceGuide = 58,
    // Publish wizard: the Java runtime cannot run the tools.
    JavaCannotRun = 59,
    // Publish wizard: the page opened when the Java runtime cannot run the tools.
    JavaInstallPage = 60,
    // Help document (file name beside the program).
    HelpIndex = 61,
    // Document: how to build a game (file name beside the program).
    BuildGuide = 62,
    // Publish wizard: advertising chosen but the publisher id is empty.
    NoPublisherId = 63,
    // Publishing: the manifest copy could not be made.
    ManifestNotPrepared = 64,
    // Publish wizard: the version name is empty.
    NoVersionName = 65,
    // Publish wizard: the package prefix or name holds a blank.
    BlankInPackage = 67,
    // Publish wizard: the package prefix has the wrong form.
    BadPackagePrefix = 68,
    // Publish wizard: the package prefix is empty.
    NoPackagePrefix = 69,
    // Publishing: a picture file does not exist (the path).
    PictureMissing = 70,
    // Question before opening another project over unsaved changes (the project's name).
    SaveBeforeOpening = 72,
    // Question before a new project or closing over unsaved changes (the project's name).
    SaveChanges = 74,
    // Question before saving over an existing project file (the path).
    ReplaceProject = 77,
    // Name input: what the rename command asks for.
    ApplicationNamePrompt = 82,
    // Publish wizard: the package prefix holds a digit.
    DigitInPrefix = 83,
    // Publish wizard: the application name is empty.
    NoAppName = 90,
    // Publish wizard: the package name is empty.
    NoPackageName = 91,
    // Publish wizard: the package name starts with a digit.
    NameStartsWithDigit = 94,
    // Publishing: a picture could not be written (source, destination, system error code).
    PictureNotWritten = 95,
    // Signing: the aligner failed (the package path, the aligner's output).
    AlignFailed = 102,
    // Publish wizard: the key tool failed (its output).
    KeyToolFailed = 103,
    // Publishing: the template could not be copied into the work folder.
    TemplateNotCopied = 104,
    // Interface designer: size label of a picture preview (width, height).
    PictureSize = 105,
    // Interface designer: Ogg sounds cannot be previewed.
    OggNotPlayable = 106,
    // Publishing: a sound could not be copied (the path, system error code).
    SoundNotCopied = 107,
    // Pair list: question before deleting a pair (the pair's name).
    DeletePair = 108,
    // Publishing, progress: packing starts.
    ProgressPacking = 109,
    // Publishing, progress: signing starts (the key store path).
    ProgressSigning = 110,
    // Publishing, progress: aligning starts.
    ProgressAligning = 111,
    // Publish wizard: the destination holds a character that is not allowed.
    DestinationNotPlain = 112,
    // Publishing, progress: the template and its manifest are in place.
    ProgressTemplateReady = 113,
    // Publishing, progress: the game's content is being written.
    ProgressWritingContent = 114,
    // Publishing, progress: the game's content is written.
    ProgressContentWritten = 115,
    // A file cannot be opened (the path, the reason).
    CannotOpenFile = 120,
    // A file is not well-formed XML (the path, the reason, the byte offset).
    NotReadableXml = 121,
    // A file cannot be written (the path, the reason).
    CannotWriteFile = 122,
    // A project file lacks a required element (the path, the element's name).
    NotAProject = 123,
    // A project file holds a bad difference (the path, the difference's number, the pair's name,
    // the attribute).
    BadDifference = 124,
    // A project file holds a bad application type (the path, the value).
    BadApplicationType = 125,
    // A picture cannot be shown (the path, the reason).
    PictureCannotBeShown = 126,
    // The name of the thing the pair commands ask for.
    PairNamePrompt = 127,
    // The picture dialog's filter.
    PictureFilter = 128,
    // The project dialogs' filter.
    ProjectFilter = 129,
    // The maker's contact page.
    ContactPage = 130,
    // Interface designer: the sound dialog's filter.
    SoundFilter = 140,
    // Interface designer: a sound cannot be previewed (the path, the reason).
    SoundCannotBePlayed = 141,
    // Interface designer: the size label of a file that is not a picture.
    NotAPicture = 142,
    // Publish wizard: a package name Android would not install.
    NotAnAndroidPackage = 160,
    // Publish wizard, progress: the first step of building.
    ProgressPreparing = 161,
    // Publish wizard: the key tool ended without making the key store (the path).
    KeyStoreNotCreated = 162,
    // Publishing: the signed package could not be written to its destination (path, reason).
    SignedPackageNotWritten = 210,
    // Publishing an App Bundle: no aapt2 program was found.
    NoAapt2 = 211,
    // Publishing an App Bundle: aapt2 failed (its output).
    Aapt2Failed = 212,
    // Publishing an App Bundle: a file of the bundle could not be written (the path).
    BundleNotWritten = 213,
    // Publish wizard: the line under the two package formats.
    FormatHint = 214,
    // Publish wizard: why the ads option cannot be chosen (the static ad bar is unaffected).
    AdsUnavailable = 215,
    // Publish wizard, result page after a new key store was made (the key store's path).
    KeepKeyStoreSafe = 216,
    // Publishing: the project holds no pairs.
    NoPairs = 260,
    // Publishing: a pair without a left picture (its number, its caption).
    NoLeftPicture = 261,
    // Publishing: a pair without a right picture (its number, its caption).
    NoRightPicture = 262,
    // Publishing: the left picture file of a pair is gone (number, caption, file).
    LeftPictureGone = 263,
    // Publishing: the right picture file of a pair is gone (number, caption, file).
    RightPictureGone = 264,
    // Publishing, a warning: a pair without differences (number, caption).
    NoDifferences = 265,
    // Publish wizard: the warnings (one text), then the question.
    PairWarningsPublishAnyway = 266,
    // Publishing: the package cannot be written (destination, reason).
    DestinationRefused = 267,
    // Publishing: the package cannot be written (destination, reason).
    FolderNotMade = 268,
    // Publishing: the package cannot be written (destination, reason).
    FolderNotWritable = 269,
    // Publishing: the package cannot be written (destination, reason).
    DestinationIsFolder = 270,
    // Publishing: the package cannot be written (destination, reason).
    NameNotSystemText = 271,
    // Publishing: no private work folder could be made in the folder named.
    NoWorkFolder = 272,
    // Publishing: appended to a failure when the work folder is kept for inspection.
    WorkFolderKept = 273,
    // Publish wizard: the publisher id holds other characters.
    BadPublisherId = 274,
    // Publishing: a pair's picture cannot go into the package (the pair's caption, the reason
    // naming the file).
    PairNotPublishable = 290,
    // Publishing: an interface picture cannot go into the package (the game's file it replaces, the
    // reason naming the file).
    InterfacePictureNotPublishable = 291,
    // Publishing: a sound file is of no kind the phone plays (the file, the game's file it
    // replaces).
    NotASound = 292,
    // Before publishing: the estimated package size (a number of megabytes).
    EstimatedSize = 310,
    // Before publishing: the estimate passes 150 MB (the megabytes).
    LargePackage = 311,
    // Before publishing: the estimate passes what Google Play installs of a game (the
    // megabytes).
    OverPlayLimit = 312,
    // Before publishing, after a size warning, with the lossless picture setting.
    TryCompactPictures = 313,
    // Before publishing, after a size warning, with the compact picture setting already chosen.
    AlreadyCompact = 314,
    // Before publishing: a picture larger than a phone shows well (path, pair name, width, height).
    LargePicture = 315,
    // Publish wizard: the question after the warnings before publishing.
    PublishAnyway = 316,
    // Publish progress: the pair pictures written so far and in all.
    PicturesWritten = 317,
    // Publish wizard, progress bar: the package is being signed and aligned.
    SigningAndAligning = 318,
    // At start, after the editor ended without closing: a recovery copy is offered (the
    // project's name, its file, when the copy was saved).
    RecoveryQuestion = 350,
    // The recovery question: in place of the file of a project never saved.
    NeverSaved = 351,
    // The recovery question: the button that opens the copy.
    RestoreButton = 352,
    // The recovery question: the button that removes the copy.
    DiscardButton = 353,
    // Status bar: the recovery copy could not be written (the reason).
    RecoveryCopyFailed = 354,
    // Status bar: the zoom of the picture views (in per cent).
    ZoomStatus = 390,
    // Editor, drop: files that are no PNG, JPEG or GIF pictures (their names).
    DropNotPictures = 400,
    // Editor, drop on the pair list: neither two pictures nor one folder.
    DropOnPairList = 401,
    // Editor, drop on a picture: not exactly one file.
    DropOnPicture = 402,
    // Editor, folder dropped: the pictures that found no partner (their names).
    UnpairedPictures = 403,
    // Editor, folder dropped: no two pictures pair up (the folder).
    NoPairsInFolder = 404,
    // Editor, Find differences: nothing was found that is not marked already.
    NoNewDifferences = 405,
    // Editor, Find differences in all pairs: the pairs that could not be compared (the reasons).
    FindFailed = 406,
    // Game preview: the title of its window.
    PreviewTitle = 410,
    // Game preview: a screen shape to play on.
    PreviewPhonePortrait = 411,
    // Game preview: a screen shape to play on.
    PreviewPhoneLandscape = 412,
    // Game preview: a screen shape to play on.
    PreviewTabletLandscape = 413,
    // Game preview: the button that plays the project again as it is now.
    PreviewReload = 414,
    // Game preview: the switch that outlines the differences of the pair shown.
    PreviewOutlines = 415,
    // Game preview: the switch for the game's music and sounds.
    PreviewSound = 416,
    // Game preview: the pair the game shows (its number, the number of pairs, its name, its
    // differences).
    PreviewPairShown = 417,
    // Game preview: the game's files cannot be written (the reason).
    PreviewNotWritten = 418,
    // Game preview: the web engine cannot start for the root user with its sandbox on.
    PreviewAsRoot = 419,
    // Designer: a screen of the game to show.
    DesignerWelcomeScreen = 440,
    // Designer: a screen of the game to show.
    DesignerGameScreen = 441,
    // Designer: a screen of the game to show.
    DesignerWonScreen = 442,
    // Designer: a screen of the game to show.
    DesignerFailedScreen = 443,
    // Designer: a screen of the game to show.
    DesignerAllPlayedScreen = 444,
    // Designer: a screen of the game to show.
    DesignerQuestionScreen = 445,
    // Designer: the web engine that shows the game's screen cannot start for the root user.
    DesignerAsRoot = 446,
    // Designer: what a picture row shows for the template's own picture.
    DesignerDefaultPicture = 447,
    // Designer: the button of a picture row that restores the template's own picture.
    DesignerDefaultButton = 448,
    // Editor, Find differences in all pairs: the progress (the pair searched, the number of
    // pairs).
    FindingDifferences = 430,
    // Editor, Find differences in all pairs: the button that stops the search.
    StopFinding = 431,
    // Publish wizard: the pairs whose marks leave differences out (one line each), then the
    // question.
    UnmarkedPublishAnyway = 460,
    // Publish wizard and Check pairs: a pair with differences no mark covers (its number, its
    // caption, how many).
    UnmarkedPair = 461,
    // Publish wizard: the button that publishes although differences are unmarked.
    PublishAnywayButton = 462,
    // Publish wizard: the button that shows the first pair with unmarked differences instead.
    ShowUnmarked = 463,
    // Publish wizard: the button that neither publishes nor shows.
    DoNotPublish = 464,
    // Editor, Check pairs: the progress (the pair checked, the number of pairs).
    CheckingPairs = 465,
    // Editor, Check pairs: every difference of the pairs checked is marked.
    AllDifferencesMarked = 466,
    // Publish wizard, key store page: no keyring of the desktop answers.
    PasswordNotRemembered = 455,
    // Game preview: the game is being prepared, before its first screen shows.
    PreviewLoading = 456,
    // Publishing an App Bundle: the game passes what Google Play takes (the megabytes).
    GameTooLargeForPlay = 480,
    // Before publishing, after the estimated size: Google Play's download (the megabytes).
    PlayDownload = 481,
    // As PlayDownload, when the pair pictures go into asset packs (the megabytes).
    PlayDownloadWithPacks = 482,
    // Publishing: the user stopped the publish; nothing was written.
    PublishStopped = 483,
    // Publish wizard, progress bar: the steps done and in all.
    ProgressCount = 484,
};

} // namespace quarmel
