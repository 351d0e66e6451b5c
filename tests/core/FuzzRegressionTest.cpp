// Every input that once made a parser fail under the fuzzer (a crash, a sanitizer report, a
// runaway allocation) lies in fuzz/regressions/TARGET/ and is replayed here through the same
// function the fuzz target runs.

#include "FuzzBodies.h"
#include "TestSupport.h"

#include <QDirIterator>

using namespace quarmel;

TEST(FuzzRegressions, EveryInputThatOnceFailedIsHandled) {
    for (const fuzz::Body& body : fuzz::Bodies()) {
        QDirIterator files(QStringLiteral(QUARMEL_FUZZ_REGRESSIONS) + QLatin1String(body.name),
                           QDir::Files);
        while (files.hasNext()) {
            const QString file = files.next();
            SCOPED_TRACE(file.toStdString());
            body.run(test::readFile(file));
        }
    }
}
