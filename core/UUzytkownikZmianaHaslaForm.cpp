#include "core/UUzytkownikZmianaHaslaForm.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaRejestru.h"
#include "core/UTekstHelper.h"
#include "core/UUzytkownikKontroler.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The application's style, with "*" for each typed character of a password.
// A password character set by a field's style sheet is lost once the
// application has a style sheet of its own, as every look of the program
// has, so the style says it.
class TStylHasla : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint AHint, const QStyleOption *AOpcja, const QWidget *AWidget,
                  QStyleHintReturn *AWynik) const override
    {
        if (AHint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(AHint, AOpcja, AWidget, AWynik);
    }
};

} // namespace

TUzytkownikZmianaHaslaForm::TUzytkownikZmianaHaslaForm(const TUzytkownik &AUzytkownik, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_uzytkownik(AUzytkownik)
{
    setWindowTitle(QStringLiteral("Zmiana hasła"));
    resize(340, 170);
    auto *uklad = new QVBoxLayout(this);
    auto *pola = new QFormLayout;
    auto *styl = new TStylHasla;
    styl->setParent(this);
    auto haslo = [this, styl](const char *nazwa) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        // Every typed character shows as "*"; nothing typed is ever readable on the screen.
        e->setStyle(styl);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    EditStareHaslo = haslo("EditStareHaslo");
    EditNoweHaslo = haslo("EditNoweHaslo");
    EditNoweHasloPowtorz = haslo("EditNoweHasloPowtorz");
    pola->addRow(QStringLiteral("Stare hasło"), EditStareHaslo);
    pola->addRow(QStringLiteral("Nowe hasło"), EditNoweHaslo);
    pola->addRow(QStringLiteral("Powtórz nowe hasło"), EditNoweHasloPowtorz);
    uklad->addLayout(pola, 1);

    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonZapisz->setObjectName(QStringLiteral("ButtonZapisz"));
    ButtonWyjdz = new QPushButton(QStringLiteral("Wyjdź"), this);
    ButtonWyjdz->setObjectName(QStringLiteral("ButtonWyjdz"));
    for (QPushButton *b : {ButtonZapisz, ButtonWyjdz}) {
        b->setAutoDefault(false); // Enter in a field saves nothing
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TUzytkownikZmianaHaslaForm::Zapisz);
    connect(ButtonWyjdz, &QPushButton::clicked, this, &QDialog::reject);
    EditStareHaslo->setFocus();
}

QString TUzytkownikZmianaHaslaForm::NoweHaslo() const
{
    return TTekstHelper::Przytnij(EditNoweHaslo->text());
}

bool TUzytkownikZmianaHaslaForm::ZgodneStareHaslo() const
{
    const QString stare = TTekstHelper::Przytnij(EditStareHaslo->text());
    // A password set earlier in the same edit and not saved yet is still at
    // hand as typed: it compares exactly.
    if (m_uzytkownik.Haslo)
        return stare == TTekstHelper::Przytnij(*m_uzytkownik.Haslo);
    // The stored one is only a hash of the password as the login reads it,
    // so it compares by the login's rules. A user never saved has the empty
    // password.
    return TUzytkownikKontroler::ZgodneHaslo(m_uzytkownik.HasloZapisane, stare);
}

void TUzytkownikZmianaHaslaForm::Zapisz()
{
    QString komunikaty;
    bool zgodne = false;
    if (!Bezpiecznie(this, [&] { zgodne = ZgodneStareHaslo(); }))
        return;
    if (!zgodne)
        TGlobalnyHelper::DodajKomunikat(komunikaty, KomunikatStareHaslo);
    // The repetition is not trimmed: a blank typed at its end is a difference.
    if (TTekstHelper::WielkieAZ(NoweHaslo()) != TTekstHelper::WielkieAZ(EditNoweHasloPowtorz->text()))
        TGlobalnyHelper::DodajKomunikat(komunikaty, KomunikatNoweHasla);
    if (!komunikaty.isEmpty()) {
        TKomunikat::Ostrzezenie(this, TytulBledu, komunikaty);
        return;
    }
    accept();
}
