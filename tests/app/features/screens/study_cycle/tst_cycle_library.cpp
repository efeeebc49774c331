// The cycle library: its records read strictly (a minimal item, each mistyped key, count
// folding, compact counts at their edges, labels and colours); the library controller on
// manual timers with a recording backend (debounce, replies out of order, paging guards,
// kept counts, dispose); and the engine's library procedures over loopback (filters,
// sorts, paging, wildcards taken literally, pending items seen only by their author and a
// maker, status and install across students, submit refusals, a maker's publication, an
// install's group and downloads).

#include "cycle_engine_session.h"
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"
#include "features/screens/study_cycle/models/library_item_detail.h"
#include "features/screens/study_cycle/models/library_page.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <deque>
#include <functional>

using namespace kelvra;
using namespace kelvra::test;


namespace {

// JSON written with single quotes, which keeps the cases readable.
Json parsed(const char *text)
{
    // The result is dereferenced unchecked, so a literal must be valid JSON once its quotes are
    // swapped. Every single quote is replaced, so no text in a case may contain an apostrophe.
    return *parseJson(QByteArray(text).replace('\'', '"'));
}

} // namespace

// Pure parsing tests that need no session or timers. Qt Test runs each slot once per row of the
// slot with the same name plus "_data".
class TestLibraryRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minimalItem()
    {
        // Nothing but the id is given, so every check below pins the default for an absent key.
        const LibraryItem item = LibraryItem::fromJson(Json{{"id", "c1"}});
        QCOMPARE(item.title, QString());
        QCOMPARE(item.category, LibraryCategory::outros);
        QVERIFY(item.tags.isEmpty());
        QVERIFY(!item.official);
        QCOMPARE(item.authorName, QStringLiteral("Kelvra"));
        QCOMPARE(item.mode, StudyGroupMode::planejado);
        QVERIFY(!item.iconName && !item.colorHex);
        // With no color_hex the colour falls back to the accent instead of staying unset, so
        // callers can paint without a check.
        QCOMPARE(item.color(), ui::color::Accent);
        QCOMPARE(item.sizeLabel(), QStringLiteral("0 matérias"));
        QCOMPARE(item.downloadsLabel(), QStringLiteral("0 downloads"));
        QVERIFY(!item.installed && !item.hasRoutine && !item.verified);
    }

    void mistypedKeyFails_data()
    {
        // Apart from the row with no id, each row has a valid id and one wrong value, so the
        // exception can come from that value alone.
        QTest::addColumn<Json>("item");
        QTest::newRow("no id") << parsed("{'title':'x'}");
        QTest::newRow("numeric id") << parsed("{'id':7}");
        QTest::newRow("title number") << parsed("{'id':'a','title':3}");
        QTest::newRow("slug object") << parsed("{'id':'a','slug':{}}");
        QTest::newRow("tags text") << parsed("{'id':'a','tags':'enem'}");
        QTest::newRow("count text") << parsed("{'id':'a','subjects_count':'3'}");
        QTest::newRow("mode number") << parsed("{'id':'a','mode':1}");
        QTest::newRow("status bool") << parsed("{'id':'a','status':true}");
        // This is a valid JSON number but far beyond any integer type. It has to be refused before
        // conversion, because casting an out-of-range double to an integer is undefined behaviour
        // in C++.
        QTest::newRow("count huge") << parsed("{'id':'a','downloads_count':1e300}");
    }
    void mistypedKeyFails()
    {
        QFETCH(Json, item);
        QVERIFY_THROWS_EXCEPTION(StudyCycleParseError, (void)LibraryItem::fromJson(item));
        // The same item inside a page must fail the whole page. A bad item is not skipped, unlike
        // the bad entries within lists in lenientLists.
        QVERIFY_THROWS_EXCEPTION(StudyCycleParseError, (void)LibraryPage::fromJson(Json{{"items", Json::array({item})}}));
    }

    void lenientLists()
    {
        // Entries of the wrong type inside a tag list are dropped, while repeated tags stay: 'x',
        // 1, 'x', null leaves two. A fractional count is cut, not rounded, so 7.9 becomes 7. The
        // capitalised author_kind does not make the item official.
        const LibraryItem item = LibraryItem::fromJson(parsed("{'id':'a','tags':['x',1,'x',null],'author_kind':'Kelvra','downloads_count':7.9}"));
        QCOMPARE(item.tags, (QStringList{"x", "x"}));
        QVERIFY(!item.official);
        QCOMPARE(item.downloadsCount, 7);
        // The first entry, 1, is not an object and is dropped, so five entries give four subjects
        // and the indexes below are shifted by one. Difficulty is held to 1..10: 0 becomes 1, 14
        // becomes 10, 7.9 is cut to 7, and an absent one becomes 5. The text 'x' is dropped from
        // the topics, and the topic left gets 2 as its second field.
        const LibraryItemDetail d = LibraryItemDetail::fromJson(parsed(
            "{'id':'a','subjects':[1,{'name':'M','difficulty':0,'topics':[{'name':'t'},'x']},{'difficulty':14},{'difficulty':7.9},{}],'can_manage':true}"));
        QCOMPARE(d.subjects.size(), 4);
        QCOMPARE(d.subjects[0].difficulty, 1);
        QCOMPARE(d.subjects[0].topics, (QList<LibraryTopic>{{QStringLiteral("t"), 2}}));
        QCOMPARE(d.subjects[1].difficulty, 10);
        QCOMPARE(d.subjects[2].difficulty, 7);
        QCOMPARE(d.subjects[3].difficulty, 5);
        QVERIFY(d.canManage);
        // Leniency stops at list entries: a plain field that holds text instead of a number still
        // throws.
        QVERIFY_THROWS_EXCEPTION(StudyCycleParseError, (void)LibraryItemDetail::fromJson(parsed("{'id':'a','exam_minutes':'300'}")));
    }

    void countsFold()
    {
        const LibraryPage page = LibraryPage::fromJson(parsed("{'categories':{'enem':3,'marte':2,'outros':1,'escola':null}}"));
        QVERIFY(page.counts);
        QCOMPARE(page.counts->value(LibraryCategory::enem), 3);
        // The expected value is 1, not 3: the 2 under the unknown key 'marte' must not be added to
        // outros.
        QCOMPARE(page.counts->value(LibraryCategory::outros), 1);
        // QMap::value gives 0 both for a missing key and for a stored zero, so a null count may
        // end up as either.
        QCOMPARE(page.counts->value(LibraryCategory::escola), 0);
        // An absent categories key gives no counts, while an empty object gives an empty map. The
        // controller needs the difference, because it keeps its old counts when a reply carries
        // none.
        QVERIFY(!LibraryPage::fromJson(parsed("{'items':[]}")).counts);
        QVERIFY(LibraryPage::fromJson(parsed("{'categories':{}}")).counts->isEmpty());
    }

    void compactCount_data()
    {
        // The rows sit on both sides of the points where the text changes form: where a unit
        // starts, where the decimal disappears and where rounding carries over.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1 mil";
        // 1250 / 1000 is 1.25, which rounds up at the half to 1.3 and is written with a decimal
        // comma.
        QTest::newRow("1250") << qint64(1250) << "1,3 mil";
        QTest::newRow("1050") << qint64(1050) << "1,1 mil"; // a decimal half rounds up
        QTest::newRow("12345") << qint64(12345) << "12,3 mil";
        // 99.95 rounds to 100.0, and the zero after the comma is not shown.
        QTest::newRow("99950") << qint64(99950) << "100 mil";
        // From one hundred upwards within a unit the decimal goes: 123.456 is shown as 123.
        QTest::newRow("123456") << qint64(123456) << "123 mil";
        // The unit follows the raw count, not the rounded one. 999500 is 999.5 thousand, which
        // rounds to 1000 but keeps "mil"; the switch to "mi" comes at 1000000.
        QTest::newRow("999500") << qint64(999500) << "1000 mil";
        QTest::newRow("999999") << qint64(999999) << "1000 mil";
        QTest::newRow("1000000") << qint64(1000000) << "1 mi";
        QTest::newRow("2345678") << qint64(2345678) << "2,3 mi";
        QTest::newRow("20000000") << qint64(20000000) << "20 mi";
    }
    void compactCount()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(LibraryItem::compactCount(n), text);
    }

    void labelsAndColours_data()
    {
        QTest::addColumn<Json>("item");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("downloads");
        // Colours are compared as packed ARGB with full alpha, so '#1E88E5' is expected as
        // 0xFF1E88E5.
        QTest::addColumn<quint32>("argb");
        // A count of exactly one takes the singular in both labels; zero takes the plural, as the
        // later rows show.
        QTest::newRow("one") << parsed("{'id':'a','subjects_count':1,'downloads_count':1,'color_hex':'#1E88E5'}") << "1 matéria" << "1 download"
                             << quint32(0xFF1E88E5);
        // The first character of the colour is skipped without being checked, so 'x1E88E5' reads
        // the same as '#1E88E5'. A topic count above zero is added to the size after a middle dot.
        QTest::newRow("many") << parsed("{'id':'a','subjects_count':6,'topics_count':48,'downloads_count':1500,'color_hex':'x1E88E5'}")
                              << "6 matérias · 48 conteúdos" << "1,5 mil downloads" << quint32(0xFF1E88E5);
        // The same six digits with no character in front are refused, and the colour falls back to
        // the default as it does for a short or non-hex value.
        QTest::newRow("one topic") << parsed("{'id':'a','subjects_count':4,'topics_count':1,'color_hex':'1E88E5'}") << "4 matérias · 1 conteúdo"
                                   << "0 downloads" << quint32(0xFF8B45A3);
        QTest::newRow("five digits") << parsed("{'id':'a','color_hex':'#1E88E'}") << "0 matérias" << "0 downloads" << quint32(0xFF8B45A3);
        QTest::newRow("not hex") << parsed("{'id':'a','color_hex':'#GGGGGG'}") << "0 matérias" << "0 downloads" << quint32(0xFF8B45A3);
    }
    void labelsAndColours()
    {
        QFETCH(Json, item);
        QFETCH(QString, size);
        QFETCH(QString, downloads);
        QFETCH(quint32, argb);
        const LibraryItem i = LibraryItem::fromJson(item);
        QCOMPARE(i.sizeLabel(), size);
        QCOMPARE(i.downloadsLabel(), downloads);
        QCOMPARE(i.color().argb, argb);
    }
};

// A backend whose searches wait until the test answers them, in any order.
class RecordingBackend {
public:
    // The members are shared pointers because a Pending is copied: one copy lives in the waiting
    // coroutine and one in the deque. What a test sets through the deque is therefore seen by the
    // coroutine.
    struct Pending {
        StudyCycleLibrarySearch search;
        // A bare QObject used as a wake-up, with objectNameChanged as its signal. Qt emits that
        // signal only when the name really changes, so a call can be released once.
        std::shared_ptr<QObject> gate = std::make_shared<QObject>();
        // If this is still empty when the call is released, the search returns a default page.
        std::shared_ptr<std::optional<LibraryPage>> page = std::make_shared<std::optional<LibraryPage>>();
        std::shared_ptr<bool> fail = std::make_shared<bool>(false);
    };
    // Calls are kept in the order they were sent and never removed, so an index names the same
    // call for the whole test.
    std::deque<Pending> calls;

    LibraryBackend backend()
    {
        LibraryBackend b;
        // The lambda holds a plain pointer to this object, so the recorder must outlive the
        // controller. The tests ensure that by declaring it first, since locals are destroyed in
        // reverse order.
        b.search = [this](StudyCycleLibrarySearch s) -> QCoro::Task<LibraryPage> {
            Pending p{std::move(s)};
            // Recorded before the wait, so a test can count a search as soon as it is sent,
            // without answering it.
            calls.push_back(p);
            (void)co_await waitForSignal(p.gate.get(), &QObject::objectNameChanged);
            // Read after the wait, so the test may decide between failure and success at any time
            // until it releases the call.
            if (*p.fail)
                throw StudyCycleException(QStringLiteral("forbidden"));
            co_return p.page->value_or(LibraryPage{});
        };
        // Details, access and removal complete at once with default values, because the controller
        // tests look only at searches.
        b.detail = [](QString) -> QCoro::Task<LibraryItemDetail> { co_return LibraryItemDetail{}; };
        b.access = []() -> QCoro::Task<LibraryAccess> { co_return LibraryAccess{}; };
        b.remove = [](QString) -> QCoro::Task<> { co_return; };
        return b;
    }

    // Leaving counts out builds a reply that carries none, which is not the same as one with an
    // empty map.
    static LibraryPage page(QStringList ids, bool more, std::optional<QMap<LibraryCategory, int>> counts = std::nullopt)
    {
        LibraryPage p;
        for (const QString &id : ids) {
            LibraryItem item;
            item.id = id;
            p.items << item;
        }
        p.hasMore = more;
        p.counts = counts;
        return p;
    }
    // Releases one waiting search with the given page. The page is stored before the rename
    // because the rename is what wakes the coroutine. Events are then processed so that the
    // controller has handled the reply by the time this returns.
    void answer(std::size_t index, LibraryPage page)
    {
        *calls.at(index).page = std::move(page);
        calls.at(index).gate->setObjectName(QStringLiteral("go"));
        QCoreApplication::processEvents();
    }
    // Works like answer, but the search throws the "forbidden" code, which the controller turns
    // into its user-facing message.
    void failCall(std::size_t index)
    {
        *calls.at(index).fail = true;
        calls.at(index).gate->setObjectName(QStringLiteral("go"));
        QCoreApplication::processEvents();
    }
};

// List order is kept, so comparing the result also checks the order of the items.
QStringList libraryIdsOf(const QList<LibraryItem> &items)
{
    QStringList out;
    for (const LibraryItem &i : items)
        out << i.id;
    return out;
}

// Time moves only through ManualTimers and replies arrive only through RecordingBackend, so every
// interleaving below is exact and no test really waits.
class TestLibraryController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void debounceSendsOneSearch()
    {
        RecordingBackend rec;
        ManualTimers timers;
        StudyCycleLibraryController lib(rec.backend(), timers);
        lib.setQuery(QStringLiteral("e"));
        lib.setQuery(QStringLiteral("en"));
        timers.advance(319);
        lib.setQuery(QStringLiteral("ene"));
        // The two advances add up to 638 with no search sent: each new text starts the wait again,
        // and 319 is just not enough to end it.
        timers.advance(319);
        QCOMPARE(rec.calls.size(), std::size_t(0));
        lib.setCategory(LibraryCategory::enem); // at once, carrying the text, and the timer is gone
        QCOMPARE(rec.calls.size(), std::size_t(1));
        QCOMPARE(rec.calls[0].search.query, std::optional<QString>(QStringLiteral("ene")));
        QCOMPARE(rec.calls[0].search.category, std::optional<LibraryCategory>(LibraryCategory::enem));
        // If setCategory had left the debounce running, this advance would send a second search
        // with the same text.
        timers.advance(1000);
        QCOMPARE(rec.calls.size(), std::size_t(1));
        lib.setQuery(QStringLiteral("ene")); // the same text: nothing
        timers.advance(1000);
        QCOMPARE(rec.calls.size(), std::size_t(1));
        // Text made of blanks does not count as a filter. That shows once the category is cleared
        // too, when hasFilters turns false although the query was set to three spaces.
        lib.setQuery(QStringLiteral("   "));
        QVERIFY(lib.hasFilters()); // the category
        lib.setCategory(std::nullopt);
        QVERIFY(!lib.hasFilters());
    }

    void staleRepliesAndKeptCounts()
    {
        RecordingBackend rec;
        ManualTimers timers;
        StudyCycleLibraryController lib(rec.backend(), timers);
        lib.refresh();
        // A change of sort searches at once, so call 0 from refresh and call 1 from here are now
        // both waiting.
        lib.setSort(LibrarySort::recent);
        rec.answer(1, RecordingBackend::page({"b"}, true, QMap<LibraryCategory, int>{{LibraryCategory::enem, 3}, {LibraryCategory::escola, 2}}));
        rec.answer(0, RecordingBackend::page({"a"}, false)); // older: dropped
        QCOMPARE(libraryIdsOf(lib.items()), QStringList{"b"});
        QVERIFY(lib.hasMore() && !lib.loading());
        // The total is the sum of the category counts, 3 + 2, not the number of items listed.
        QCOMPARE(lib.totalCount(), 5);
        lib.refresh();
        rec.answer(2, RecordingBackend::page({"c"}, false)); // no counts: the old ones stay
        QCOMPARE(lib.totalCount(), 5);
        lib.refresh();
        rec.failCall(3);
        // A failed refresh leaves the last good list in place and reports the error beside it.
        QCOMPARE(libraryIdsOf(lib.items()), QStringList{"c"});
        QCOMPARE(lib.error(), std::optional<QString>(QStringLiteral("Você não tem permissão para isso.")));
        lib.refresh();
        // The error goes as soon as the new search starts; this call has not been answered yet.
        QVERIFY(!lib.error());
    }

    void pagingGuards()
    {
        RecordingBackend rec;
        ManualTimers timers;
        StudyCycleLibraryController lib(rec.backend(), timers);
        lib.loadMore(); // nothing listed yet
        QCOMPARE(rec.calls.size(), std::size_t(0));
        lib.refresh();
        lib.loadMore(); // a first page runs
        QCOMPARE(rec.calls.size(), std::size_t(1));
        rec.answer(0, RecordingBackend::page({"a", "b"}, true));
        lib.loadMore();
        // Ignored, because the next page asked for just above is still on its way. Without the
        // guard the same offset would be fetched twice.
        lib.loadMore();
        QCOMPARE(rec.calls.size(), std::size_t(2));
        // The offset is the number of items already listed: "a" and "b" make it 2.
        QCOMPARE(rec.calls[1].search.offset, 2);
        rec.answer(1, RecordingBackend::page({"c"}, true));
        QCOMPARE(libraryIdsOf(lib.items()), (QStringList{"a", "b", "c"}));
        lib.loadMore();
        lib.setVerifiedOnly(true); // a new first page: the next page's reply is dropped
        rec.answer(2, RecordingBackend::page({"z"}, false));
        // Changing a filter does not empty the list. The old items stay until the new first page
        // arrives, and the late "z" is not appended to them.
        QCOMPARE(libraryIdsOf(lib.items()), (QStringList{"a", "b", "c"}));
        QVERIFY(!lib.loadingMore());
        // Removes the item from the list in place while call 3 is still waiting for its answer.
        lib.dropItem(QStringLiteral("b"));
        QCOMPARE(libraryIdsOf(lib.items()), (QStringList{"a", "c"}));
        // Lets the last waiting search finish while the controller and the recorder still exist.
        rec.answer(3, RecordingBackend::page({}, false));
    }

    void clearKeepsVerifiedAndDisposeSilences()
    {
        RecordingBackend rec;
        ManualTimers timers;
        StudyCycleLibraryController lib(rec.backend(), timers);
        int notes = 0;
        connect(&lib, &StudyCycleLibraryController::changed, this, [&] { ++notes; });
        // This change, the tag and the clearing each search at once, which makes calls 0, 1 and 2.
        lib.setVerifiedOnly(true);
        lib.setTag(QStringLiteral("enem"));
        lib.clearFilters();
        QCOMPARE(rec.calls.size(), std::size_t(3));
        QVERIFY(rec.calls[2].search.verifiedOnly);
        // Clearing drops the tag but keeps the verified switch, and the search it sends already
        // shows both.
        QVERIFY(!rec.calls[2].search.tag);
        lib.setQuery(QStringLiteral("obmep"));
        lib.dispose();
        // Taken after dispose, so a notification sent by dispose itself would not count; what
        // matters is that nothing follows it.
        const int before = notes;
        timers.advance(1000);
        QCOMPARE(rec.calls.size(), std::size_t(3)); // the debounce never fired
        rec.answer(2, RecordingBackend::page({"a"}, false));
        QCOMPARE(notes, before);
        // The two older searches are released as well, so that no coroutine is left suspended when
        // the locals go.
        rec.answer(0, {});
        rec.answer(1, {});
    }
};

// All slots share one session, and Qt Test runs them in the order declared, so what one test
// installs or submits is still there for the next. Later checks therefore compare with a value
// read beforehand, or remove what they published.
class TestLibraryProcedures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_session = std::make_unique<CycleEngineSession>();
        QVERIFY(m_session->started());
        QVERIFY(m_session->at(QStringLiteral("2026-03-02T19:20:00")));
        m_ana = m_session->signUp("ana.library");
        m_bia = m_session->signUp("bia.library");
        // The name is all that sets this sign-up apart from the others, yet statusRights expects
        // this account to be able to publish, so it cannot be changed freely.
        m_maker = m_session->signUp("marina.costa");
        m_joao = m_session->signUp("joao.pereira"); // the seeded author of the pending cycle
    }
    // Ends the session as soon as the last slot is done instead of leaving it to the destructor.
    void cleanupTestCase() { m_session.reset(); }

    void searchFilters_data()
    {
        QTest::addColumn<Json>("params");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasMore");
        // The library lists 26 published cycles to this student, so a page of 20 leaves 6 for the
        // second page.
        QTest::newRow("first page") << Json{{"p_limit", 20}} << 20 << true;
        QTest::newRow("second page") << Json{{"p_limit", 20}, {"p_offset", 20}} << 6 << false;
        // An oversized limit is accepted rather than refused, and all 26 cycles still fit in one
        // page.
        QTest::newRow("limit clamped") << Json{{"p_limit", 500}} << 26 << false;
        // A negative offset does not fail the call; a full page of five still comes back.
        QTest::newRow("negative offset") << Json{{"p_limit", 5}, {"p_offset", -3}} << 5 << true;
        QTest::newRow("enem") << Json{{"p_category", "enem"}} << 6 << false;
        QTest::newRow("tag obmep") << Json{{"p_tag", "obmep"}} << 3 << false;
        // The search text is in capitals and carries an accent, and still has to find its three
        // cycles.
        QTest::newRow("query accents") << Json{{"p_query", "QUÍMICA"}} << 3 << false;
        // As an SQL LIKE pattern this would match every row. Zero results show that the character
        // is searched for as itself.
        QTest::newRow("wildcards literal") << Json{{"p_query", "%"}} << 0 << false;
        QTest::newRow("underscore literal") << Json{{"p_query", "_"}} << 0 << false;
        QTest::newRow("verified") << Json{{"p_verified_only", true}} << 13 << false;
    }
    void searchFilters()
    {
        QFETCH(Json, params);
        QFETCH(int, count);
        QFETCH(bool, hasMore);
        // Gives the filter rows a limit above the 26 cycles, so their expected counts are full
        // totals and hasMore is false.
        if (!params.contains("p_limit"))
            params["p_limit"] = 50;
        const Json reply = m_session->write(m_ana, QStringLiteral("search_study_cycle_library"), params);
        // Parsing the reply with the app's own LibraryPage also checks that the engine sends the
        // types the strict reader accepts.
        const std::optional<LibraryPage> page = m_session->read<LibraryPage>(reply, "search");
        QVERIFY(page);
        QCOMPARE(int(page->items.size()), count);
        QCOMPARE(page->hasMore, hasMore);
        QVERIFY(page->counts);
        // The enem row itself returns 6 items, yet its counts must still include the 5 of
        // olimpiada, so 6 + 5 = 11 holds there as it does without a category.
        if (!params.contains("p_query") && !params.contains("p_tag") && !params.contains("p_verified_only")) // counts ignore the category
            QCOMPARE(page->counts->value(LibraryCategory::enem) + page->counts->value(LibraryCategory::olimpiada), 11);
    }

    void sorts()
    {
        const Json popular = m_session->write(m_ana, QStringLiteral("search_study_cycle_library"), Json{{"p_limit", 50}});
        // Starts at the largest int so that the first item passes the comparison.
        int last = INT_MAX;
        for (const Json &i : popular["items"]) {
            QVERIFY(i["downloads_count"].get<int>() <= last);
            last = i["downloads_count"].get<int>();
        }
        const Json recent = m_session->write(m_ana, QStringLiteral("search_study_cycle_library"), Json{{"p_sort", "recent"}, {"p_limit", 1}});
        QCOMPARE(recent["items"][0]["title"], Json("Espanhol do zero")); // 3 days old
        // An unknown sort name neither fails nor reaches the query as text; the first title is the
        // same as in the default order.
        const Json sneaky = m_session->write(m_ana, QStringLiteral("search_study_cycle_library"), Json{{"p_sort", "title; DROP TABLE x"}, {"p_limit", 1}});
        QCOMPARE(sneaky["items"][0]["title"], popular["items"][0]["title"]);
        // A new backend has seen no install: no cycle claims downloads it never had, and
        // the first install puts its cycle first.
        for (const Json &i : popular["items"])
            QCOMPARE(i["downloads_count"].get<int>(), 0);
        // This install stays in the shared session, so ciclo-03 keeps its one download in the
        // tests that follow.
        QVERIFY(!readString(m_session->write(m_bia, QStringLiteral("install_study_cycle_library_item"), Json{{"p_id", "ciclo-03"}}),
                            "group_id").isEmpty());
        // No sort is passed: the default order is by downloads, which brings the one installed
        // cycle to the top.
        const Json after = m_session->write(m_ana, QStringLiteral("search_study_cycle_library"), Json{{"p_limit", 1}});
        QCOMPARE(after["items"][0]["id"], Json("ciclo-03"));
        QCOMPARE(after["items"][0]["downloads_count"], Json(1));
    }

    void pendingSeenByAuthorAndMaker()
    {
        const QString pending = QStringLiteral("ciclo-27");
        // The refusal says "not found" rather than "forbidden", so another student does not learn
        // that the pending item exists.
        QCOMPARE(m_session->refusal(m_ana, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", pending}}),
                 QStringLiteral("library_item_not_found"));
        const Json own = m_session->write(m_joao, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", pending}});
        QCOMPARE(own["can_manage"], Json(true));
        QVERIFY(m_session->read<LibraryItemDetail>(own, "detail"));
        const Json seen = m_session->write(m_maker, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", pending}});
        QCOMPARE(seen["can_manage"], Json(true));
        // Installing hides a pending item with the same code as reading it, so the id cannot be
        // probed that way either.
        QCOMPARE(m_session->refusal(m_ana, QStringLiteral("install_study_cycle_library_item"), Json{{"p_id", pending}}),
                 QStringLiteral("library_item_not_found"));
        const Json published = m_session->write(m_ana, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", "ciclo-01"}});
        QCOMPARE(published["can_manage"], Json(false));
    }

    void statusRights()
    {
        // This student is neither the author nor a maker, so even taking a published cycle off is
        // refused.
        QCOMPARE(m_session->refusal(m_ana, QStringLiteral("set_study_cycle_library_status"), Json{{"p_id", "ciclo-05"}, {"p_status", "removed"}}),
                 QStringLiteral("forbidden"));
        // Authors may not publish their own pending cycle, although submitAndPublish shows that
        // they may remove it.
        QCOMPARE(m_session->refusal(m_joao, QStringLiteral("set_study_cycle_library_status"), Json{{"p_id", "ciclo-27"}, {"p_status", "published"}}),
                 QStringLiteral("forbidden"));
        const Json access = m_session->write(m_maker, QStringLiteral("get_study_cycle_library_access"));
        // The whole object is compared, so an extra key in the reply would fail the test too.
        QCOMPARE(access, (Json{{"uploads_enabled", true}, {"can_publish", true}}));
        QCOMPARE(m_session->write(m_ana, QStringLiteral("get_study_cycle_library_access")), (Json{{"uploads_enabled", true}, {"can_publish", false}}));
    }

    void submitRefusals_data()
    {
        QTest::addColumn<Json>("patch");
        QTest::addColumn<QString>("code");
        // The title is six characters as sent but two without the outer blanks, and that shorter
        // length is the one judged.
        QTest::newRow("short title") << Json{{"p_title", "  ab  "}} << "library_invalid_title";
        QTest::newRow("category") << Json{{"p_category", "marte"}} << "library_invalid_category";
        QTest::newRow("foreign group") << Json{{"p_source_group_id", "nao-e-meu"}} << "forbidden";
        // The header is the same as in a valid file and just the subject list is empty, so this
        // must reach the empty-cycle check instead of being refused as a bad file.
        QTest::newRow("empty cycle") << Json{{"p_file", Json{{"format", "kvx"}, {"version", 3}, {"group", Json{{"label", "x"}, {"subjects", Json::array()}}}}}}
                                     << "library_empty_cycle";
        QTest::newRow("bad file") << Json{{"p_file", Json{{"format", "zip"}}}} << "invalid_file";
    }
    void submitRefusals()
    {
        QFETCH(Json, patch);
        QFETCH(QString, code);
        Json params = submission(m_ana);
        // The patch replaces whole top-level values and merges nothing: a row with p_file drops
        // the complete valid file, while the other parameters stay valid.
        for (auto it = patch.begin(); it != patch.end(); ++it)
            params[it.key()] = it.value();
        QCOMPARE(m_session->refusal(m_ana, QStringLiteral("submit_study_cycle_library_item"), params), code);
    }

    // A student's cycle waits (and the third pending one is the last); the maker's goes
    // live verified as "Kelvra"; the author takes theirs off.
    void submitAndPublish()
    {
        const Json pending = m_session->write(m_bia, QStringLiteral("submit_study_cycle_library_item"), submission(m_bia));
        QCOMPARE(pending["status"], Json("pending"));
        const QString id = readString(pending, "id");
        // Even the author does not find a pending cycle through search; it can be reached by its
        // id, as the next call shows.
        const Json found = m_session->write(m_bia, QStringLiteral("search_study_cycle_library"), Json{{"p_query", "Biblioteca teste"}});
        QCOMPARE(found["items"].size(), std::size_t(0));
        const Json detail = m_session->write(m_bia, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", id}});
        QCOMPARE(detail["author_kind"], Json("user"));
        QCOMPARE(detail["is_verified"], Json(false));
        (void)m_session->write(m_bia, QStringLiteral("submit_study_cycle_library_item"), submission(m_bia));
        (void)m_session->write(m_bia, QStringLiteral("submit_study_cycle_library_item"), submission(m_bia));
        // The submission at the top and the two just above make three pending, so this fourth one
        // is refused.
        QCOMPARE(m_session->refusal(m_bia, QStringLiteral("submit_study_cycle_library_item"), submission(m_bia)),
                 QStringLiteral("library_pending_limit"));
        (void)m_session->write(m_bia, QStringLiteral("set_study_cycle_library_status"), Json{{"p_id", id}, {"p_status", "removed"}});

        // Two pending cycles with this same title still remain from the other student, so finding
        // exactly one below also shows that those stay hidden.
        const Json live = m_session->write(m_maker, QStringLiteral("submit_study_cycle_library_item"), submission(m_maker));
        QCOMPARE(live["status"], Json("published"));
        const Json listed = m_session->write(m_ana, QStringLiteral("search_study_cycle_library"), Json{{"p_query", "Biblioteca teste"}});
        QCOMPARE(listed["items"].size(), std::size_t(1));
        QCOMPARE(listed["items"][0]["author_name"], Json("Kelvra"));
        QCOMPARE(listed["items"][0]["is_verified"], Json(true));
        QCOMPARE(listed["items"][0]["has_routine"], Json(false));
        (void)m_session->write(m_maker, QStringLiteral("set_study_cycle_library_status"), Json{{"p_id", live["id"]}, {"p_status", "removed"}});
        // Taking the cycle off also returns the published library to its seeded contents for later
        // tests.
        QCOMPARE(m_session->write(m_ana, QStringLiteral("search_study_cycle_library"), Json{{"p_query", "Biblioteca teste"}})["items"].size(),
                 std::size_t(0));
    }

    // Install: a group for the caller with the label, the difficulties by index and the
    // marked topics known; downloads and "installed" follow for that caller only.
    void installMakesTheGroup()
    {
        const Json before = m_session->write(m_ana, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", "ciclo-10"}});
        const std::optional<LibraryItemDetail> d = m_session->read<LibraryItemDetail>(before, "detail");
        // The index checks below rely on four subjects, and p_difficulties carries one value for
        // each.
        QVERIFY(d && d->subjects.size() == 4);
        // Subject index 9 lies outside the four subjects, and the whole install is refused. The
        // later check for exactly one more download confirms that this attempt was not counted.
        QCOMPARE(m_session->refusal(m_ana, QStringLiteral("install_study_cycle_library_item"),
                                    Json{{"p_id", "ciclo-10"}, {"p_known", Json::array({Json{{"s", 9}, {"t", 0}}})}}),
                 QStringLiteral("invalid_known"));
        // Indexes start at zero: s 1, t 2 marks the third topic of the second subject, and the
        // last of the four difficulties, 9, belongs to subjects()[3].
        const Json reply = m_session->write(m_ana, QStringLiteral("install_study_cycle_library_item"),
                                            Json{{"p_id", "ciclo-10"}, {"p_label", "Minha OBMEP"}, {"p_difficulties", Json::array({2, 3, 4, 9})},
                                                 {"p_known", Json::array({Json{{"s", 1}, {"t", 2}}})}, {"p_apply_routine", true}});
        const QString groupId = readString(reply, "group_id");
        QVERIFY(!groupId.isEmpty());
        // Kept in a named local because state refers into it and group later points into
        // state.groups; both would dangle if it were a temporary.
        const auto read = m_session->state(m_ana);
        const StudyCycleState &state = read.state;
        const StudyCycleGroup *group = nullptr;
        for (const StudyCycleGroup &g : state.groups)
            if (g.id == groupId)
                group = &g;
        QVERIFY(group);
        QCOMPARE(group->label, QStringLiteral("Minha OBMEP"));
        QCOMPARE(group->subjects().size(), 4);
        QCOMPARE(group->subjects()[3].difficulty, 9);
        QCOMPARE(group->subjects()[1].visibleTopics()[2].masteryState, QStringLiteral("dominado"));
        const Json after = m_session->write(m_ana, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", "ciclo-10"}});
        // Compared with the earlier reading rather than a fixed number, so installs left by other
        // tests do not matter.
        QCOMPARE(after["downloads_count"].get<int>(), before["downloads_count"].get<int>() + 1);
        QCOMPARE(after["installed"], Json(true));
        // The download total is common to all students, but "installed" depends on who asks.
        QCOMPARE(m_session->write(m_bia, QStringLiteral("get_study_cycle_library_item"), Json{{"p_id", "ciclo-10"}})["installed"], Json(false));
    }

private:
    // Builds a complete, valid submission for the given student. It first has the test endpoint
    // create a small study cycle for that user, then names the first of its groups as the source,
    // so the ownership check passes. The tests change or reuse the result from there.
    Json submission(const Student &s)
    {
        const Json made = m_session->client()
                              .send({"PUT", QStringLiteral("/__test/study_cycle_fixture"), toJsonBytes(Json{{"user_id", s.id}, {"preset", "small"}})})
                              .json();
        Json ids = readArray(made, "group_ids");
        Json file{{"format", "kvx"}, {"version", 3}, {"scale", 10},
                  {"group", Json{{"label", "Biblioteca teste"}, {"targetDate", "2026-11-08"}, {"mode", "planejado"},
                                 {"subjects", Json::array({Json{{"name", "Matemática"}, {"topics", Json::array({Json{{"name", "Funções"}}})}}})}}},
                  {"exportedBy", "Ana"}};
        // With a null p_item_id each submission creates a new item, which is how repeated calls in
        // submitAndPublish reach the pending limit.
        return Json{{"p_file", file},      {"p_title", "Biblioteca teste"}, {"p_description", "Um ciclo"}, {"p_category", "enem"},
                    {"p_tags", Json::array({"teste"})}, {"p_include_routine", false}, {"p_item_id", nullptr},
                    {"p_source_group_id", ids.empty() ? Json("") : ids[0]}};
    }

    // Owns the engine session; the students below are valid only with the session they signed up
    // in.
    std::unique_ptr<CycleEngineSession> m_session;
    Student m_ana, m_bia, m_maker, m_joao;
};

// The moc include at the end is needed because these Q_OBJECT classes are defined in a .cpp file,
// and it must follow their definitions.
KELVRA_TEST_CLASS(TestLibraryRecords)
KELVRA_TEST_CLASS(TestLibraryController)
KELVRA_TEST_CLASS(TestLibraryProcedures)
#include "tst_cycle_library.moc"
