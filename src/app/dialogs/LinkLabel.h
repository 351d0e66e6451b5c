#pragma once

#include <QLabel>
#include <QString>

class QMouseEvent;

namespace quarmel {

// A label that shows a web address blue and underlined under a hand cursor and opens it with
// the desktop when clicked.
class TLinkLabel : public QLabel {
public:
    explicit TLinkLabel(const QString& url, QWidget* parent = nullptr);

    const QString& url() const { return url_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString url_;
};

} // namespace quarmel
