// The least a Qt Widgets program can do to open a window like the colour chooser's: one fixed
// 400 x 260 window with one label. The start-up benchmark measures the program against it.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    window.setFixedSize(400, 260);
    QLabel label(QStringLiteral("Minimal Qt window"), &window);
    label.setGeometry(10, 10, 380, 20);
    window.show();
    return QApplication::exec();
}
