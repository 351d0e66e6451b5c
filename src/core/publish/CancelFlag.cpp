/*
 * Turns a set cancel flag into an Error that stops the publish.
 */
#include "publish/CancelFlag.h"

#include "lang/LangStrings.h"
#include "util/Error.h"

namespace quarmel {

void TCancelFlag::check() const {
    if (cancelled())
        throw Error(LangText(Text::PublishStopped));
}

} // namespace quarmel
