/*
 * Looks up built texts by key in one shared memo and runs MathTextContent::build for a key it
 * lacks.
 */
#include "core/widgets/questions/question/question_statement_cache.h"

namespace kelvra {

QuestionStatementCache &QuestionStatementCache::instance()
{
    static QuestionStatementCache cache;
    return cache;
}

std::shared_ptr<const MathTextContent> QuestionStatementCache::get(const MathTextKey &key)
{
    return m_memo.putIfAbsent(key, [&key] { return MathTextContent::build(key); });
}

} // namespace kelvra
