#pragma once

#include <functional>
#include <utility>

class QWidget;

namespace quarmel {

// Runs a command of the user's. An Error it raises is shown in a message over parent, and the
// command ends there. Returns false when the command raised one.
bool RunReporting(QWidget* parent, const std::function<void()>& work);

// A slot for a signal that starts a command: runs work as RunReporting does.
template <typename Work> auto Reporting(QWidget* parent, Work work) {
    return [parent, work = std::move(work)] { RunReporting(parent, work); };
}

} // namespace quarmel
