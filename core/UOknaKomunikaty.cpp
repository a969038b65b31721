#include "core/UOknaKomunikaty.h"

#include "platform/widgets/ParentOwned.h"

#include <QDesktopServices>
#include <QUrl>

namespace TKomunikat {

namespace {
Odpowiadacz &odpowiadacz()
{
    static Odpowiadacz f;
    return f;
}
} // namespace

void UstawOdpowiadacza(Odpowiadacz f)
{
    odpowiadacz() = std::move(f);
}

bool Pokaz(QWidget *rodzic, Rodzaj rodzaj, const QString &tytul, const QString &tekst)
{
    if (odpowiadacz())
        return odpowiadacz()(rodzaj, tytul, tekst);
    // The window owns its box: closed before the box ran, it may go with
    // the box in the box's event loop, and the answer is then "Nie".
    const ParentOwned<QMessageBox> box(rodzic);
    box->setWindowTitle(tytul);
    box->setText(tekst);
    switch (rodzaj) {
    case Rodzaj::Informacja:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Rodzaj::Ostrzezenie:
        box->setIcon(QMessageBox::Warning);
        break;
    case Rodzaj::Blad:
        box->setIcon(QMessageBox::Critical);
        break;
    case Rodzaj::Pytanie:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::No);
        return box->exec() == QMessageBox::Yes;
    }
    box->exec();
    return true;
}

void OtworzAdres(QWidget *rodzic, const QUrl &adres)
{
    if (QDesktopServices::openUrl(adres))
        return;
    Ostrzezenie(rodzic, QStringLiteral("Trasomat"),
                QStringLiteral("Nie można otworzyć strony w przeglądarce internetowej.\nAdres strony: %1")
                    .arg(adres.toString()));
}

} // namespace TKomunikat
