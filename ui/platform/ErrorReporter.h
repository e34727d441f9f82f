#pragma once
// The program's one way of showing an error: a box captioned with the
// application title, the message with a full stop added when it needs one,
// an error icon and an OK button; then the event loop goes on. Exceptions
// never cross the Qt event loop: every handler runs under run() or guard().

#include "numbers/RunStopped.h"

#include <QObject>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

namespace frangeur {

class Platform;

// The application title: task-bar text and caption of every error box.
inline constexpr const char* kApplicationTitle = "Frangeur";

// The message as the box shows it: a full stop is added when its last
// character sorts after "." (so "!" or "." at the end get none).
QString withFullStop(const QString& message);

class ErrorReporter : public QObject {
    Q_OBJECT
  public:
    ErrorReporter(Platform& platform, QWidget* owner);

    // Shows the box now.
    void report(const QString& message);

    // Shows the box of what a piece of work threw (a job's failure); nothing
    // for a stop or for no failure.
    void report(std::exception_ptr failure);

    // Shows the box once the current event is handled. Used where a box
    // cannot be shown at once, in the middle of a move of the focus.
    void reportLater(const QString& message);

    // The message of the exception being handled (call inside a catch).
    static QString currentExceptionMessage();

    // Runs a handler; an error it lets out is shown now. A run the user
    // stopped is no error: nothing is shown.
    template <class Fn> void run(Fn&& fn) noexcept {
        try {
            std::forward<Fn>(fn)();
        } catch (const RunStopped&) {
        } catch (...) {
            report(currentExceptionMessage());
        }
    }

    // The same as a callable for connect(): reporter.guard([this] { ... }).
    // The handler takes the signal's arguments, or none.
    template <class Fn> auto guard(Fn fn) {
        return [this, fn = std::move(fn)](auto&&... args) {
            run([&] {
                if constexpr (std::is_invocable_v<const Fn&, decltype(args)...>)
                    fn(std::forward<decltype(args)>(args)...);
                else
                    fn();
            });
        };
    }

  private:
    Platform& platform_;
    QWidget* owner_;
};

} // namespace frangeur
