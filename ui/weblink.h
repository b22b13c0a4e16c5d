#pragma once

#include <QLabel>
#include <QString>

// Hands a web address to the desktop's browser. Only http and https addresses are passed on,
// so the text can never make the system run something else. Failure is not reported.
void OpenWebAddress(const QString& address);

// A web address shown as a link: without the scheme, as people write it, in the palette's link
// colour. Tab reaches it with a focus frame, Enter or Space opens it like a click, and screen
// readers meet it as a link. linkActivated() carries the whole address.
class WebLink final : public QLabel {
public:
    WebLink(const QString& address, QWidget* parent);
    [[nodiscard]] const QString& address() const { return address_; }
    [[nodiscard]] const QString& shownAddress() const { return shown_; }
    void open() { emit linkActivated(address_); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString address_;
    QString shown_;
};
