/*
 * Shows errors in the platform's box and turns caught exceptions into their messages.
 */
#include "ui/platform/ErrorReporter.h"

#include "numbers/Errors.h"
#include "ui/platform/Platform.h"

#include <QMetaObject>

#include <new>

namespace frangeur {

QString withFullStop(const QString& message) {
    // Only a last character above '.' gets one: "fin" becomes "fin.", "fin!" stays; empty stays
    // empty.
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

ErrorReporter::ErrorReporter(Platform& platform, QWidget* owner)
    : platform_(platform), owner_(owner) {}

void ErrorReporter::report(const QString& message) {
    platform_.showError(owner_, QString::fromUtf8(kApplicationTitle), withFullStop(message));
}

void ErrorReporter::report(std::exception_ptr failure) {
    if (!failure) return;
    // Rethrown inside run() so a stop shows nothing and any other failure is named the same way.
    run([&] { std::rethrow_exception(failure); });
}

void ErrorReporter::reportLater(const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, message] { report(message); }, Qt::QueuedConnection);
}

QString ErrorReporter::currentExceptionMessage() {
    // Rethrows the exception in flight; Error is matched first, and bad_alloc gets its own
    // message.
    try {
        throw;
    } catch (const Error& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Mémoire insuffisante");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erreur inconnue");
    }
}

} // namespace frangeur
