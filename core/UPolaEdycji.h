#pragma once


#include "platform/money/Money.h"
#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextCursor>
#include <functional>

// The controls of an edit dialog described once: each ties a control to a
// record property, with the column's length and the check the dialog runs
// before saving. The table fills the controls from a record, copies them
// back into one and gathers the messages of the checks; a dialog writes
// by hand only what the table cannot say.
//
// Texts are copied as typed (blanks around them are kept), a check box is
// 1 or 0, a combo box holds the record's key as the data of its items.
template<class R>
class TPolaEdycji
{
public:
    // The messages of the checks: hard ones refuse the save, soft ones ask.
    struct TKontrola
    {
        QString Tekst;
        bool Twarda = true;
    };
    using Zbieracz = std::function<void(const QString &, bool)>;

    // A one-line text of at most ADlugosc characters; AWymagane: the message
    // when it is empty after trimming (hard unless said otherwise).
    TPolaEdycji &Tekst(QLineEdit *AEdit, QString R::*APole, int ADlugosc, TKontrola AWymagane = {})
    {
        if (ADlugosc > 0)
            AEdit->setMaxLength(ADlugosc);
        dodaj([=](const R &r) { AEdit->setText(r.*APole); }, [=](R &r) { r.*APole = AEdit->text(); },
              wymagane([=] { return AEdit->text(); }, AWymagane));
        return *this;
    }
    // A note of several lines, cut to ADlugosc characters as it is typed.
    TPolaEdycji &Notatka(QPlainTextEdit *AMemo, QString R::*APole, int ADlugosc)
    {
        AMemo->setTabChangesFocus(true);
        if (ADlugosc > 0)
            QObject::connect(AMemo, &QPlainTextEdit::textChanged, AMemo, [AMemo, ADlugosc] {
                const QString tekst = AMemo->toPlainText();
                if (tekst.size() <= ADlugosc)
                    return;
                const QSignalBlocker blokada(AMemo);
                AMemo->setPlainText(tekst.left(ADlugosc));
                AMemo->moveCursor(QTextCursor::End);
            });
        dodaj([=](const R &r) { AMemo->setPlainText(r.*APole); }, [=](R &r) { r.*APole = AMemo->toPlainText(); }, {});
        return *this;
    }
    // A flag: checked is 1.
    TPolaEdycji &Znacznik(QCheckBox *ABox, int R::*APole)
    {
        dodaj([=](const R &r) { ABox->setChecked(r.*APole != 0); }, [=](R &r) { r.*APole = ABox->isChecked() ? 1 : 0; },
              {});
        return *this;
    }
    TPolaEdycji &Kwota(MoneyEdit *AEdit, Money R::*APole)
    {
        dodaj([=](const R &r) { AEdit->setValue(r.*APole); }, [=](R &r) { r.*APole = AEdit->value(); }, {});
        return *this;
    }
    TPolaEdycji &Liczba(WholeNumberEdit *AEdit, int R::*APole)
    {
        dodaj([=](const R &r) { AEdit->setValue(r.*APole); }, [=](R &r) { r.*APole = int(AEdit->value()); }, {});
        return *this;
    }
    // A date; the record's date-time keeps no time of day.
    TPolaEdycji &Data(QDateEdit *AEdit, QDateTime R::*APole)
    {
        AEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        AEdit->setCalendarPopup(true);
        dodaj([=](const R &r) { AEdit->setDate((r.*APole).date()); },
              [=](R &r) { r.*APole = QDateTime(AEdit->date(), QTime(0, 0)); }, {});
        return *this;
    }
    // A choice among records: the items carry their keys. A key no item
    // carries (a record of another firm) chooses nothing and stays in the
    // record unless the user picks an item. With AWymagane, no item or the
    // key 0 ("Nie wybrano") fails the check.
    TPolaEdycji &Wybor(QComboBox *ACombo, int R::*APole, TKontrola AWymagane = {})
    {
        dodaj([=](const R &r) { ACombo->setCurrentIndex(ACombo->findData(r.*APole)); },
              [=](R &r) {
                  if (ACombo->currentIndex() >= 0)
                      r.*APole = ACombo->currentData().toInt();
              },
              AWymagane.Tekst.isEmpty() ? Sprawdzenie{} : Sprawdzenie{[=](const Zbieracz &z) {
                  if (ACombo->currentIndex() < 0 || ACombo->currentData().toInt() <= 0)
                      z(AWymagane.Tekst, AWymagane.Twarda);
              }});
        return *this;
    }
    // A check of the dialog's own, run in its place among the others.
    TPolaEdycji &Kontrola(std::function<void(const Zbieracz &)> AKontrola)
    {
        dodaj({}, {}, std::move(AKontrola));
        return *this;
    }

    void Wyswietl(const R &ARekord) const
    {
        for (const Pole &p : m_pola)
            if (p.wyswietl)
                p.wyswietl(ARekord);
    }
    void Przepisz(R &ARekord) const
    {
        for (const Pole &p : m_pola)
            if (p.przepisz)
                p.przepisz(ARekord);
    }
    // Runs every check in the order of the table.
    void Sprawdz(const Zbieracz &AZbieracz) const
    {
        for (const Pole &p : m_pola)
            if (p.sprawdz)
                p.sprawdz(AZbieracz);
    }

private:
    using Sprawdzenie = std::function<void(const Zbieracz &)>;
    struct Pole
    {
        std::function<void(const R &)> wyswietl;
        std::function<void(R &)> przepisz;
        Sprawdzenie sprawdz;
    };

    static Sprawdzenie wymagane(std::function<QString()> tekst, const TKontrola &k)
    {
        if (k.Tekst.isEmpty())
            return {};
        return [tekst = std::move(tekst), k](const Zbieracz &z) {
            if (tekst().trimmed().isEmpty())
                z(k.Tekst, k.Twarda);
        };
    }
    void dodaj(std::function<void(const R &)> w, std::function<void(R &)> p, Sprawdzenie s)
    {
        m_pola.append(Pole{std::move(w), std::move(p), std::move(s)});
    }

    QList<Pole> m_pola;
};
