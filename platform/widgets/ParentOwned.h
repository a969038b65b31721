#pragma once

#include <QPointer>
#include <memory>
#include <utility>

// A dialog (or menu) made for one modal run and owned by its Qt parent
// alone, in place of an object on the stack or in a std::unique_ptr, which
// would be a second owner. A parent closed before the run, its deletion
// still pending, is deleted by the dialog's own event loop and takes the
// dialog with it: exec() then answers QDialog::Rejected (a menu's exec() no
// action), and this holder finds the dialog gone and deletes nothing.
// Otherwise it deletes the dialog when it goes out of scope. The program's
// own input never reaches a closed window, so only a call made on one (as
// the tests make) takes that road; callers read the dialog only after an
// accepted run, and one that goes on with its window after the run holds a
// QPointer of its own to it (TListaForm).
template<class T>
class ParentOwned
{
public:
    template<class... Args>
    explicit ParentOwned(Args &&...args) : m_object(new T(std::forward<Args>(args)...))
    {
    }
    // Takes over a dialog made elsewhere.
    static ParentOwned adopt(std::unique_ptr<T> object) { return ParentOwned(Adopt{}, object.release()); }
    ~ParentOwned() { delete m_object.data(); }
    ParentOwned(const ParentOwned &) = delete;
    ParentOwned &operator=(const ParentOwned &) = delete;

    T *operator->() const { return m_object.data(); }
    T &operator*() const { return *m_object; }

private:
    struct Adopt
    {
    };
    ParentOwned(Adopt, T *object) : m_object(object) {}

    QPointer<T> m_object;
};
