#pragma once
// The process-wide cache of built plain question texts: 600 entries, the one used longest
// ago dropped first; a hit becomes the most recent. Touched only from the interface thread.

#include "core/widgets/questions/question/math_text_content.h"

#include "core/utils/memo_cache.h"

namespace kelvra {

class QuestionStatementCache {
public:
    static constexpr int kCapacity = 600;

    [[nodiscard]] static QuestionStatementCache &instance();

    [[nodiscard]] std::shared_ptr<const MathTextContent> get(const MathTextKey &key);
    [[nodiscard]] bool contains(const MathTextKey &key) const { return m_memo.contains(key); }
    [[nodiscard]] int size() const { return m_memo.size(); }
    void clear() { m_memo.clear(); }

private:
    QuestionStatementCache() = default;
    MemoCache<MathTextKey, std::shared_ptr<const MathTextContent>> m_memo{kCapacity};
};

} // namespace kelvra
