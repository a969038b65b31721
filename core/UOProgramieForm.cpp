/*
 * Builds the about dialog entirely in its constructor. It reads the SQL settings and the internet
 * addresses once. It shows the program picture, name, version, installation kind and two links
 * that open through TKomunikat, plus a read-only description. The "Wyjdz" button accepts, ending
 * the caller's exec.
 */
#include "core/UOProgramieForm.h"
#include "core/UGlobalnyHelper.h"
#include "core/UNowaWersja.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaObrazy.h"
#include "core/UUstawieniaSql.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString TOProgramieForm::NazwaRodzajuInstalacji(const QString &ARodzajSerwera)
{
    static const QStringList nazwy = {QStringLiteral("Jednostanowiskowy-embded"),
                                      QStringLiteral("Wielostanowiskowy-serwer"),
                                      QStringLiteral("Wielostanowiskowy-stacja robocza")};
    bool liczba = false;
    // Whitespace is trimmed before parsing, so " 1 " reads as 1.
    const int rodzaj = ARodzajSerwera.trimmed().toInt(&liczba);
    // Examples: "1" gives "Wielostanowiskowy-serwer". "3" is out of range and "abc" does not
    // parse; both fall through.
    if (liczba && rodzaj >= 0 && rodzaj < nazwy.size())
        return nazwy[rodzaj];
    // The fallback shows the setting untrimmed, as read.
    return QStringLiteral("nieznany (%1)").arg(ARodzajSerwera);
}

TOProgramieForm::TOProgramieForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("O programie"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    const TUstawieniaSql ustawienia;
    const TAdresyInternetowe adresy = TAdresyInternetowe::Wczytaj();

    auto *uklad = new QVBoxLayout(this);
    auto *obraz = new QLabel(this);
    obraz->setObjectName(QStringLiteral("Image1"));
    obraz->setPixmap(TOknaObrazy::ObrazProgramu(64));
    uklad->addWidget(obraz, 0, Qt::AlignHCenter);
    LabelNazwa = new QLabel(QStringLiteral("Trasomat 2018"), this);
    LabelNazwa->setFont(QFont(QStringLiteral("Arial Black"), 16, QFont::Bold));
    LabelWersja = new QLabel(QStringLiteral("Wersja: ") + TGlobalnyHelper::GetAppVersionStr(), this);
    LabelRodzajInstalacji =
        new QLabel(QStringLiteral("Rodzaj instalacji: ") + NazwaRodzajuInstalacji(ustawienia.RodzajSerwera), this);
    auto link = [this](const QString &podpis, const QString &adres) {
        // Caption and address are both HTML-escaped. The address serves as the href and, after the
        // caption, as the visible text. Both placeholders are filled in one pass, so a "%" in
        // either is not substituted again.
        auto *l = new QLabel(QStringLiteral("<a href=\"%2\"><b>%1%2</b></a>").arg(podpis.toHtmlEscaped(), adres.toHtmlEscaped()), this);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // linkActivated passes the href, i.e. the address.
        connect(l, &QLabel::linkActivated, this, [this](const QString &a) { TKomunikat::OtworzAdres(this, QUrl(a)); });
        return l;
    };
    LabelStronaProgramu = link(QStringLiteral("Strona programu: "), adresy.StronaProgramu);
    LabelFirma = link(QStringLiteral("Strona firmy: "), adresy.StronaFirmy);
    for (QLabel *l : {LabelNazwa, LabelWersja, LabelRodzajInstalacji, LabelStronaProgramu, LabelFirma})
        uklad->addWidget(l);
    // Object names are set after layout; they affect only lookups by name.
    LabelNazwa->setObjectName(QStringLiteral("LabelNazwa"));
    LabelWersja->setObjectName(QStringLiteral("LabelWersja"));
    LabelRodzajInstalacji->setObjectName(QStringLiteral("LabelRodzajInstalacji"));
    LabelStronaProgramu->setObjectName(QStringLiteral("LabelStronaProgramu"));
    LabelFirma->setObjectName(QStringLiteral("LabelFirma"));

    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("Tervik\nProgram do prowadzenia ewidencji przebiegu pojazdów,\n"
                                      "rachunków oraz zestawień PIT i VAT."));
    memo->setMaximumHeight(80);
    uklad->addWidget(memo);
    auto *wyjdz = new QPushButton(QStringLiteral("Wyjdz"), this);
    wyjdz->setObjectName(QStringLiteral("ButtonWyjdz"));
    // Accepting closes the dialog and ends the caller's exec.
    connect(wyjdz, &QPushButton::clicked, this, &QDialog::accept);
    uklad->addWidget(wyjdz, 0, Qt::AlignRight);
}
