#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quarmel::test {

// How a test starts a program: where, with what environment, and how long it may take.
struct ProgramSetup {
    QString workingFolder; // the test's own when empty
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    bool separateErrors = false; // standard error apart from standard output
    int timeoutSeconds = 600;
};

// What a program printed and how it ended.
struct ProgramRun {
    QString output;    // standard output, with standard error unless asked apart
    QString errors;    // standard error, when asked apart
    int exitCode = -1; // -1 when the program did not start, crashed or ran out of time
};

// Runs a program directly, without a shell, with nothing on its standard input, and waits for
// its end.
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                             const ProgramSetup& setup = {}) {
    QProcess process;
    process.setProcessChannelMode(setup.separateErrors ? QProcess::SeparateChannels
                                                       : QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(setup.workingFolder);
    process.setProcessEnvironment(setup.environment);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(setup.timeoutSeconds * 1000) &&
        process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        (setup.separateErrors ? run.errors : run.output) =
            QStringLiteral("%1 did not end in %2 seconds").arg(program).arg(setup.timeoutSeconds);
        return run;
    }
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    if (process.error() != QProcess::FailedToStart && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

} // namespace quarmel::test
