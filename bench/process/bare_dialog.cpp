// The baseline of a start-up: a bare Qt Widgets process showing one dialog.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog d;
    auto *l = new QVBoxLayout(&d);
    l->addWidget(new QLabel(QStringLiteral("Logowanie"), &d));
    return d.exec();
}
