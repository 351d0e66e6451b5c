#pragma once

// What each fuzz target does with one input: hands it to one parser of files that come from
// other people and lets it refuse the input in its usual way. Any other ending (a crash, a
// sanitizer report, an exception of another kind) is a finding. The regression test replays
// every input that once failed through the same functions.

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

namespace quarmel::fuzz {

void Project(QByteArrayView input);
void Settings(QByteArrayView input);
void Language(QByteArrayView input);
void FormLanguage(QByteArrayView input);
void Png(QByteArrayView input);
void Jpeg(QByteArrayView input);
void Gif(QByteArrayView input);
void Archive(QByteArrayView input);

struct Body {
    const char* name; // the target's name, also the folder of its seeds and regressions
    void (*run)(QByteArrayView input);
};

// Every target, in the order the fuzz script runs them.
const std::vector<Body>& Bodies();

} // namespace quarmel::fuzz
