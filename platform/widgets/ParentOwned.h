#pragma once

#include <QPointer>
#include <memory>
#include <utility>

// A dialog (or menu) made for one modal run and owned by its Qt parent
// alone, in place of an object on the stack or in a std::unique_ptr, which
// would be a second owner. While it runs, its own event loop may delete its
// parent window (a window closed before, whose deletion was still pending),
// and the parent takes the dialog with it: exec() then answers
// QDialog::Rejected, this holder finds the dialog gone and deletes nothing.
// Otherwise it deletes the dialog when it goes out of scope. Code that goes
// on after a rejected run checks alive() before it touches the dialog or the
// window that made it.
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
    // False once the parent has taken the object with it.
    bool alive() const { return !m_object.isNull(); }

private:
    struct Adopt
    {
    };
    ParentOwned(Adopt, T *object) : m_object(object) {}

    QPointer<T> m_object;
};
