/*
 * Holds two lists of named sign-out steps, sorted by position, and runs either of them one step at
 * a time. The add functions fill the lists while constants in other files initialise; the run
 * functions await each step inside ignoringErrors().
 */
#include "core/supabase/account_data_resets.h"

#include "platform/async/async.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace kelvra {

namespace {

template <typename Fn>
struct Entry {
    int position;
    // Only the pointer is kept, so the text must live as long as the list, as a string literal
    // does.
    const char *name;
    Fn fn;
};

// Function-local statics: registrations run during static initialisation of other files.
std::vector<Entry<AccountDataResets::SignedOutReset>> &signedOutList()
{
    static std::vector<Entry<AccountDataResets::SignedOutReset>> list;
    return list;
}

std::vector<Entry<AccountDataResets::LocalWipe>> &localWipeList()
{
    static std::vector<Entry<AccountDataResets::LocalWipe>> list;
    return list;
}

template <typename Fn>
void insertSorted(std::vector<Entry<Fn>> &list, Entry<Fn> entry)
{
    // Adding 22 to 10, 20, 25 puts it before 25. Equal positions keep their registration order,
    // because upper_bound points past them.
    const auto at = std::upper_bound(list.begin(), list.end(), entry.position,
                                     [](int p, const Entry<Fn> &e) { return p < e.position; });
    list.insert(at, std::move(entry));
}

template <typename Fn>
QStringList namesOf(const std::vector<Entry<Fn>> &list)
{
    QStringList names;
    for (const auto &e : list)
        names << QString::fromLatin1(e.name);
    return names;
}

} // namespace

bool AccountDataResets::addSignedOutReset(SignedOutStep step, const char *name, SignedOutReset reset)
{
    insertSorted(signedOutList(), {static_cast<int>(step), name, std::move(reset)});
    return true;
}

bool AccountDataResets::addLocalWipe(LocalWipeStep step, const char *name, LocalWipe wipe)
{
    insertSorted(localWipeList(), {static_cast<int>(step), name, std::move(wipe)});
    return true;
}

QCoro::Task<> AccountDataResets::runSignedOutResets(QString uid)
{
    const auto steps = signedOutList(); // a copy: a step may not change the list under us
    for (const auto &step : steps)
        co_await ignoringErrors(step.fn(uid), step.name);
}

QCoro::Task<> AccountDataResets::runLocalWipes()
{
    // The copy also keeps each function object, with its captures, alive while the task it started
    // is suspended.
    const auto steps = localWipeList();
    for (const auto &step : steps)
        co_await ignoringErrors(step.fn(), step.name);
}

QStringList AccountDataResets::signedOutNames()
{
    return namesOf(signedOutList());
}

QStringList AccountDataResets::localWipeNames()
{
    return namesOf(localWipeList());
}

} // namespace kelvra
