// Loaded into a process whose start-up is measured (LD_PRELOAD): when the
// first dialog of the class TRS_PROBE_DIALOG (QDialog unless set) is shown,
// the process ends at once with code 0. A modal dialog of another class
// shown before it ends the process with code 3, its class on stderr.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace {

class Probe : public QObject
{
public:
    Probe() : m_wanted(qEnvironmentVariable("TRS_PROBE_DIALOG", QStringLiteral("QDialog")).toLatin1()) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        auto *d = qobject_cast<QDialog *>(o);
        if (!d || !d->isWindow())
            return false;
        if (d->inherits(m_wanted.constData())) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        if (d->isModal()) {
            std::fprintf(stderr, "startup_probe: %s shown first\n", d->metaObject()->className());
            std::fflush(nullptr);
            std::_Exit(3);
        }
        return false;
    }

private:
    QByteArray m_wanted;
};

void install()
{
    qApp->installEventFilter(new Probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
