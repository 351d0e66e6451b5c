/*
 * Only Error is caught, and its message is shown in a critical box with OK over parent. Any other
 * exception passes on to the caller.
 */
#include "dialogs/ErrorGuard.h"

#include "dialogs/Prompter.h"
#include "util/Error.h"

namespace quarmel {

bool RunReporting(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const Error& error) {
        Prompter().message(parent, QMessageBox::Critical, error.message(), QMessageBox::Ok);
        return false;
    }
}

} // namespace quarmel
