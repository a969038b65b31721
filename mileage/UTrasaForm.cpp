/*
 * Builds the route edit dialog: one tab holding the route text, the kilometres, the comment and
 * the active box, bound to a TTrasa through the field table PolaRekordu. The kilometres are kept
 * out of that table. The constructor shows them through TekstKilometrow, a table check refuses
 * text that Money::parse cannot read, and PrzepiszWlasne writes the parsed value. A key filter
 * keeps typed input to digits.
 */
#include "mileage/UTrasaForm.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QTabWidget>

namespace {

// Lets only digits be typed into a field; pasting and the editing keys stay
// as they are (what was pasted is checked when the dialog saves).
class TylkoCyfry : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key. Shortcuts with Ctrl, Alt or Meta pass, and so do keys
    // without printable text such as arrows or Backspace. A printable key passes only when every
    // character of its text is 0 to 9, so '5' goes in while ',' or 'a' is dropped.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString tekst = k->text();
        if (tekst.isEmpty() || !tekst.at(0).isPrint())
            return false;
        for (QChar c : tekst)
            if (c < u'0' || c > u'9')
                return true;
        return false;
    }
};

} // namespace

TTrasaForm::TTrasaForm(TDataManager *ABaza, const TTrasa *ARekord, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent)
{
    setWindowTitle(QStringLiteral("Trasa"));
    resize(399, 282);
    PageControlGlowny = new QTabWidget(this);
    PageControlGlowny->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *zakladka = new QWidget(PageControlGlowny);
    auto *f = new QFormLayout(zakladka);
    EditSkad = new QLineEdit(zakladka);
    EditSkad->setObjectName(QStringLiteral("EditSkad"));
    EditKilometry = new QLineEdit(zakladka);
    EditKilometry->setObjectName(QStringLiteral("EditKilometry"));
    // The filter is created as a child of the field, so it is destroyed together with it.
    EditKilometry->installEventFilter(new TylkoCyfry(EditKilometry));
    EditOpis = new QLineEdit(zakladka);
    EditOpis->setObjectName(QStringLiteral("EditOpis"));
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywna"), zakladka);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::NoFocus);
    f->addRow(QStringLiteral("Trasa (skąd-dokąd)"), EditSkad);
    f->addRow(QStringLiteral("Kilometry"), EditKilometry);
    f->addRow(QStringLiteral("Uwagi"), EditOpis);
    f->addRow(QString(), CheckBoxAktywny);
    PageControlGlowny->addTab(zakladka, QStringLiteral("Trasa"));
    Pola->addWidget(PageControlGlowny);

    using T = TTrasa;
    // Skad is required (BrakTrasy, at most 300 characters). The kilometre check runs with the
    // table's own checks, and true marks its message as one that refuses the save.
    PolaRekordu.Tekst(EditSkad, &T::Skad, 300, {BrakTrasy})
        .Kontrola([this](const auto &AKomunikat) {
            if (!Money::parse(EditKilometry->text()))
                AKomunikat(ZleKilometry, true);
        })
        .Tekst(EditOpis, &T::Opis, 300)
        .Znacznik(CheckBoxAktywny, &T::Aktywny);
    Wyswietl();
    // Set after Wyswietl, which fills only the table's fields, so that the stored kilometres
    // appear, e.g. 12.5 shown as "12,5".
    EditKilometry->setText(TekstKilometrow(m_rekord.Kilometry));
    EditSkad->setFocus();
}

QString TTrasaForm::TekstKilometrow(Money AKilometry)
{
    // Example: "-12.5000" loses its trailing zeros to "-12.5" and becomes "-12,5"; "12.0000"
    // becomes "12." and then "12". A text without a dot is kept whole, so zeros of an integer are
    // never chopped.
    QString t = AKilometry.toPlainString(); // "-12.5000"
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t.replace(u'.', u',');
}

void TTrasaForm::PrzepiszWlasne(TTrasa &ARekord)
{
    // Read from the field here because Kilometry has no entry in the field table; only this parse
    // decides the stored value.
    const std::optional<Money> km = Money::parse(EditKilometry->text());
    if (!km)
        throw TBlad(ZleKilometry); // the check above has said it already
    ARekord.Kilometry = *km;
}
