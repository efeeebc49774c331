// The lessons of the local AI tutor: Markdown in the tutor's informal voice, with its
// formulas written as the bank's question texts write them ($…$ inline, $$…$$ on a line
// of their own, "{,}" for the decimal comma), an in-app link and the olympiad's site.

#include "local_backend/services/ai_chat_script.h"

namespace kelvra::backend {

namespace {

// Picks a ready-written Markdown lesson for a chat message by looking for known words in it. Two
// static tables work together: one maps groups of folded words to a lesson key, the other holds
// the lessons under those keys. The lookup walks the word groups in order, takes the key of the
// first group with a word in the message, and finds the lesson with that key. A message that
// matches no group gets the last lesson in the list, so that position carries meaning. Both tables
// are built on first use and never change afterwards.
struct LessonWords {
    // Must equal an AiLesson key exactly, since it is the only tie between the two tables. It is
    // compared as Latin-1 and never searched for in the message, so "segundo-grau" can have a
    // hyphen while its search word "segundo grau" has a space.
    const char *key;
    // Matched as substrings, not whole words: "vetor" also finds "vetores", but "fracao" does not
    // find "fracoes", so both are listed. An empty entry would match every message.
    QStringList words; // folded
};

// Group order is priority: a message with words from two groups gets the earlier group's lesson,
// wherever the words stand in the text.
const QList<LessonWords> &lessonWords()
{
    // The trailing space in "soma " keeps it from matching inside "somar" or "somatorio"; the
    // latter has its own entry. There is no group for "geral", which is reached only as the
    // fallback.
    static const QList<LessonWords> words{
        {"fracoes", {QStringLiteral("fracao"), QStringLiteral("fracoes"), QStringLiteral("potencia")}},
        {"vetores", {QStringLiteral("vetor"), QStringLiteral("cinematica"), QStringLiteral("velocidade"), QStringLiteral("fisica")}},
        {"somas", {QStringLiteral("somatorio"), QStringLiteral("progressao"), QStringLiteral("soma ")}},
        {"segundo-grau", {QStringLiteral("bhaskara"), QStringLiteral("equacao"), QStringLiteral("segundo grau"), QStringLiteral("raiz")}},
    };
    return words;
}

} // namespace

// Hands out a reference to a list that lives until the program ends, so references to its
// elements, such as those aiLessonFor returns, stay valid for callers.
const QList<AiLesson> &aiLessons()
{
    // Each text is a raw string closed only by the MD delimiter, so the formulas' backslashes and
    // the links' parentheses need no escaping. Line breaks and leading spaces become part of the
    // Markdown, which is why the text starts at the left margin. Keep "geral" last when adding a
    // lesson, and give a new lesson a word group under the same key, or no message will select it.
    static const QList<AiLesson> lessons{
        {QStringLiteral("fracoes"), QStringLiteral("Frações e potências"), QStringLiteral(R"MD(## Frações e potências sem sofrimento

Fração é divisão: $\frac{3}{4}$ quer dizer **3 partes de um todo dividido em 4**. Pra somar frações, o segredo é deixar os denominadores iguais:

$$\frac{1}{2} + \frac{1}{3} = \frac{3}{6} + \frac{2}{6} = \frac{5}{6}$$

### Passo a passo

1. Ache o MMC dos denominadores (aqui, $\text{mmc}(2, 3) = 6$).
2. Reescreva cada fração com esse denominador.
3. Some os numeradores e simplifique no fim.

### Potências que aparecem toda hora

- Produto de mesma base: $a^m \cdot a^n = a^{m+n}$.
- Potência de fração: $\left(\frac{2}{3}\right)^2 = \frac{4}{9}$.
- Expoente fracionário vira raiz: $8^{\frac{1}{3}} = \sqrt[3]{8} = 2$.

| Expressão | Resultado | Regra |
|---|---|---|
| $2^3 \cdot 2^2$ | $32$ | soma os expoentes |
| $\frac{6}{8}$ | $\frac{3}{4}$ | divide por $2$ em cima e embaixo |
| $\sqrt{49}$ | $7$ | $7^2 = 49$ |

Dica de prova: quando aparecer `0,75`, pense logo em $\frac{3}{4}$ — decimal e fração são a mesma coisa escrita de outro jeito, como $0{,}5 = \frac{1}{2}$.

Quer treinar? [Abra o banco de questões](appRoute://questions) e filtre por **Matemática**. As provas antigas ficam no [site oficial da OBMEP](https://www.obmep.org.br).)MD")},
        {QStringLiteral("vetores"), QStringLiteral("Vetores e movimento"), QStringLiteral(R"MD(## Vetores: módulo, direção e sentido

Um vetor guarda **tamanho e direção** ao mesmo tempo. Na física, velocidade e força são vetores, por isso não dá pra só somar os números.

### Soma de vetores perpendiculares

Se $\vec{a}$ e $\vec{b}$ formam $90^\circ$, o módulo da soma sai por Pitágoras:

$$|\vec{a} + \vec{b}| = \sqrt{a^2 + b^2}$$

1. Desenhe os vetores ponta com cauda.
2. Feche o triângulo com a resultante $\vec{R}$.
3. Use $R = \sqrt{3^2 + 4^2} = 5$ quando os lados forem $3$ e $4$.

### Movimento uniformemente variado

- Posição: $s = s_0 + v_0 t + \frac{a t^2}{2}$.
- Velocidade: $v = v_0 + a t$.
- Sem o tempo (Torricelli): $v^2 = v_0^2 + 2 a \Delta s$.

| Grandeza | Vetor? | Unidade |
|---|---|---|
| velocidade | sim | `m/s` |
| aceleração | sim | `m/s²` |
| tempo | não | `s` |

Exemplo: um carro parte do repouso com $a = 2$ m/s² por $5$ s e anda $\frac{2 \cdot 5^2}{2} = 25$ m.

Pra praticar, [veja as questões de física](appRoute://questions). Provas e gabaritos estão no [site oficial da OBF](https://www.sbfisica.org.br/v1/olimpiada/).)MD")},
        {QStringLiteral("somas"), QStringLiteral("Somas e progressões"), QStringLiteral(R"MD(## Somas e progressões aritméticas

Numa PA cada termo é o anterior **mais a razão** $r$. O termo geral é $a_n = a_1 + (n-1) r$.

### A soma de Gauss

Pareando o primeiro com o último, o segundo com o penúltimo e assim por diante:

$$\sum_{k=1}^{n} k = \frac{n(n+1)}{2}$$

1. Some o primeiro e o último termo.
2. Multiplique pela quantidade de termos.
3. Divida por $2$: $S_n = \frac{(a_1 + a_n) \cdot n}{2}$.

- De $1$ a $100$: $\frac{100 \cdot 101}{2} = 5050$.
- Ímpares de $1$ a $2n-1$: a soma é $n^2$.
- Quadrados: $\sum_{k=1}^{n} k^2 = \frac{n(n+1)(2n+1)}{6}$.

| $n$ | $\sum k$ | $\sum k^2$ |
|---|---|---|
| $3$ | $6$ | $14$ |
| $4$ | $10$ | $30$ |
| $10$ | $55$ | $385$ |

Se quiser conferir no computador, um laço `for k in range(1, n + 1)` soma tudo — mas na prova a fórmula é bem mais rápida.

Bora treinar? [Abra o banco de questões](appRoute://questions). As provas da OBM estão no [site oficial](https://www.obm.org.br).)MD")},
        {QStringLiteral("segundo-grau"), QStringLiteral("Equação do 2º grau"), QStringLiteral(R"MD(## Equação do 2º grau na raça

Toda equação $a x^2 + b x + c = 0$ com $a \neq 0$ se resolve pela **fórmula de Bhaskara**:

$$x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a}$$

### Passo a passo

1. Calcule o discriminante $\Delta = b^2 - 4ac$.
2. Veja o sinal de $\Delta$ antes de seguir.
3. Substitua na fórmula e simplifique.

- $\Delta > 0$: duas raízes reais diferentes.
- $\Delta = 0$: uma raiz dupla, $x = -\frac{b}{2a}$.
- $\Delta < 0$: nenhuma raiz real.

| Equação | $\Delta$ | Raízes |
|---|---|---|
| $x^2 - 5x + 6 = 0$ | $1$ | $2$ e $3$ |
| $x^2 - 4x + 4 = 0$ | $0$ | $2$ |
| $x^2 + 1 = 0$ | $-4$ | nenhuma real |

Atalho que salva tempo: soma das raízes $= -\frac{b}{a}$ e produto $= \frac{c}{a}$. Em `x² - 5x + 6` dá pra achar $2$ e $3$ de cabeça.

Quer praticar? [Abra o banco de questões](appRoute://questions). As provas antigas estão no [site oficial da OBMEP](https://www.obmep.org.br).)MD")},
        {QStringLiteral("geral"), QStringLiteral("Como estudar para olimpíadas"), QStringLiteral(R"MD(## Um jeito de estudar que funciona

O que mais rende é **resolver questão de verdade** e revisar o que errou, não só ler teoria.

### Roteiro da semana

1. Escolha um assunto por dia e leia um resumo curto.
2. Resolva de $5$ a $10$ questões desse assunto.
3. Refaça no dia seguinte as que errou, sem olhar a resolução.

### O que não pode faltar

- Revisão espaçada: rever em $1$, $3$ e $7$ dias.
- Um simulado por semana, cronometrado.
- Caderno de erros com a ideia que faltou.

| Dia | Foco | Questões |
|---|---|---|
| segunda | frações e potências | $8$ |
| quarta | geometria | $8$ |
| sexta | simulado | $20$ |

Um exemplo de ideia que volta sempre: $\sqrt{a^2} = |a|$ e $\frac{a}{b} + \frac{c}{d} = \frac{ad + bc}{bd}$. E a soma de Gauss:

$$\sum_{k=1}^{n} k = \frac{n(n+1)}{2}$$

Anote no caderno como `ideia: parear termos`. Pra começar, [abra o banco de questões](appRoute://questions) ou veja o calendário e as provas no [site oficial da OBMEP](https://www.obmep.org.br).)MD")},
    };
    return lessons;
}

// Expects text already folded to lower case without accents: "fração" as typed would not match
// "fracao". It always returns some lesson, even for an empty message.
const AiLesson &aiLessonFor(const QString &foldedMessage)
{
    // Lets a word that ends in a space match at the very end of the message: "o que e soma"
    // becomes "o que e soma " and so contains "soma ".
    const QString padded = foldedMessage + QLatin1Char(' ');
    // For "raiz de uma fracao" the "fracoes" group is tried first and wins, although "raiz" from
    // the last group comes earlier in the message.
    for (const LessonWords &w : lessonWords()) {
        for (const QString &word : w.words) {
            if (padded.contains(word)) {
                // A key with no lesson does not end the search; the loops go on to the remaining
                // words and groups.
                for (const AiLesson &lesson : aiLessons())
                    if (lesson.key == QLatin1String(w.key))
                        return lesson;
            }
        }
    }
    // Relies on the general lesson being the final element and on the list never being empty.
    return aiLessons().back();
}

} // namespace kelvra::backend
