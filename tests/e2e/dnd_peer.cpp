// Another program on the test desktop to drag colours and texts from, and to drop the swatch
// onto: what a drag from it carries comes from its command line, and each drop it takes is
// written to its standard output as one line.
//
// Usage: kivo-dnd-peer [--colour #RRGGBB] [--text TEXT] [--image yes]
// Prints one line for each step:
//   ready                                     its window shows
//   dragging                                  a drag out of it has started (left button)
//   accepted                                  the window under the pointer takes that drag
//   entered, over                             another program's drag came in, moved over it
//   drag ended taken|refused
//   dropped formats=FORMAT,FORMAT colour=#RRGGBB text=TEXT   (colour=none without one)

#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

struct Offer {
    QColor colour;
    QString text;
    bool has_text = false;
    bool image = false;
};

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class Peer : public QWidget {
public:
    explicit Peer(Offer offer) : m_offer(std::move(offer)) {
        setWindowTitle(QStringLiteral("Kivo drag and drop peer"));
        setAcceptDrops(true);
        setFixedSize(200, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* offered = new QMimeData;
        if (m_offer.colour.isValid()) {
            offered->setColorData(m_offer.colour);
        }
        if (m_offer.has_text) {
            offered->setText(m_offer.text);
        }
        if (m_offer.image) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            offered->setImageData(image);
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(offered);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction) {
                Say(QStringLiteral("accepted"));
            }
        });
        // Runs inside the drag's own loop, once it has the pointer.
        QTimer::singleShot(0, [] { Say(QStringLiteral("dragging")); });
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        Say(action == Qt::IgnoreAction ? QStringLiteral("drag ended refused")
                                       : QStringLiteral("drag ended taken"));
    }

    // Its own drags it refuses: "accepted" then always speaks of the program.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->source() == this) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        Say(QStringLiteral("entered"));
    }

    void dragMoveEvent(QDragMoveEvent* event) override {
        event->acceptProposedAction();
        Say(QStringLiteral("over"));
    }

    void dropEvent(QDropEvent* event) override {
        const QMimeData* dropped = event->mimeData();
        const QColor colour = qvariant_cast<QColor>(dropped->colorData());
        QStringList formats = dropped->formats();
        formats.sort();
        const QString text =
            dropped->hasFormat(QStringLiteral("text/plain")) ? dropped->text() : QString();
        Say(QStringLiteral("dropped formats=%1 colour=%2 text=%3")
                .arg(formats.join(QLatin1Char(',')),
                     colour.isValid() ? colour.name().toUpper() : QStringLiteral("none"), text));
        event->acceptProposedAction();
    }

    void showEvent(QShowEvent*) override { Say(QStringLiteral("ready")); }

private:
    Offer m_offer;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Offer offer;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QStringLiteral("--colour")) {
            offer.colour = QColor::fromString(arguments[i + 1]);
        } else if (arguments[i] == QStringLiteral("--text")) {
            offer.text = arguments[i + 1];
            offer.has_text = true;
        } else if (arguments[i] == QStringLiteral("--image")) {
            offer.image = true;
        }
    }
    Peer peer(offer);
    peer.move(0, 0);
    peer.show();
    return QApplication::exec();
}
