#pragma once

#include <QString>

#include <stdexcept>

namespace forms {

// The runtime's error: raised where a call fails and left to the runtime's default handling,
// which reports it once and ends the program.
class Error : public std::runtime_error {
public:
    Error(QString screen, QString handler, QString call, QString reason);

    const QString& screen() const noexcept { return screen_; }
    const QString& handler() const noexcept { return handler_; }
    const QString& call() const noexcept { return call_; }
    const QString& reason() const noexcept { return reason_; }

    // "frmtitre.imgnext_Click: write Visible of imglettre3 = True: <reason>"
    QString report() const;

private:
    QString screen_;
    QString handler_;
    QString call_;
    QString reason_;
};

} // namespace forms
