/*
 * Checks the prompter's sample interview and its text helpers. The sample tests pin which answer,
 * question and translations appear for a stored setting, an interface language and a target
 * language. The helper tests build small captions and bank entries in memory and compare whole
 * strings, so a stray space or separator fails them too. Real sentence marking and Chinese
 * conversion run underneath, so a change there can also show up here.
 */
#include "ui/prompter/prompter_text.h"

#include <gtest/gtest.h>

#include "core/speaker.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_entry.h"
#include "interview/bank/interview_match.h"
#include "interview/records/reply_option.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_prompter.h"
#include "support/ui_language.h"
#include "ui/prompter/prompter_sample.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Each call makes a new id, while copying the result keeps it; the tests below use such copies as
// later revisions of the same line. The translation state is left at its default, which the
// helpers must count as translated.
CaptionLine spoken(const char* source, const char* translation) {
  CaptionLine made;
  made.id = QUuid::createUuid();
  made.sourceText = u8(source);
  made.sourceDisplayText = made.sourceText;
  made.translatedText = u8(translation);
  made.translatedDisplayText = made.translatedText;
  return made;
}

// The stored value must match exactly: another case, a trailing space, an empty value and a
// missing key all give the short answer.
TEST(PrompterSampleTest, OnlyExactlyLongChoosesTheLongAnswer) {
  struct Case {
    std::optional<const char*> stored;
    bool isLong;
  };
  for (const Case c : {Case{std::nullopt, false}, Case{"", false}, Case{"Long", false},
                       Case{"long ", false}, Case{"long", true}}) {
    // New defaults for each case, so a value stored by one cannot decide the next. The unset case
    // never writes the key, which differs from storing an empty string.
    auto defaults = UserDefaults::inMemory();
    if (c.stored) defaults->set(QString::fromLatin1(PrompterSample::kDemoSampleKey), u8(*c.stored));
    EXPECT_EQ(PrompterSample::answer(*defaults),
              c.isLong ? PrompterSample::longAnswer() : PrompterSample::shortAnswer())
        << c.stored.value_or("unset");
  }
  // Counts UTF-16 units, so any edit to the long sample text has to change this number too.
  EXPECT_EQ(PrompterSample::longAnswer().size(), 301);
}

// The long answer has a question of its own; the short one and any unknown answer share the
// question about strengths.
TEST(PrompterSampleTest, TheQuestionFollowsTheAnswer) {
  const test::UiLanguage english("en-US");
  EXPECT_EQ(
      PrompterSample::question(PrompterSample::longAnswer()),
      std::pair(u8("当社を志望する理由を教えてください。"), u8("请说说你应聘本公司的理由。")));
  const auto strengths = std::pair(u8("あなたの強みを教えてください。"), u8("请说说你的强项。"));
  EXPECT_EQ(PrompterSample::question(PrompterSample::shortAnswer()), strengths);
  EXPECT_EQ(PrompterSample::question(u8("別の答え")), strengths);
  const test::UiLanguage traditional("zh-TW");
  // Only the second part of the pair, the translation, depends on the language set here; the first
  // part is the Japanese question.
  EXPECT_EQ(PrompterSample::question(PrompterSample::longAnswer()).second,
            convertToTraditionalChinese(u8("请说说你应聘本公司的理由。")));
  EXPECT_EQ(PrompterSample::question(PrompterSample::longAnswer()).first,
            u8("当社を志望する理由を教えてください。"))
      << "Japanese is never converted";
}

// Covers the whole sample at once: two lines by the other speaker's side with translations, then
// the user's own line without one, none of them continued or held.
TEST(PrompterSampleTest, TheSampleLinesConvertTheirChineseForTraditional) {
  const test::UiLanguage traditional("zh-TW");
  const QList<PrompterLine> lines = PrompterSample::makeLines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.at(0).label, speakerLabel(Speaker::other)) << "stored as live lines are";
  // The line keeps the neutral label, and the chip text is derived from it for the interface
  // language, so the label itself must not be converted.
  EXPECT_EQ(UIText::prompterSpeakerChip(*lines.at(0).label), u8("對方"));
  EXPECT_EQ(lines.at(0).translation,
            convertToTraditionalChinese(u8(
                "感谢您今天抽出时间。首先，请尽量具体地讲讲你过去和团队一起克服困难课题的经历。")));
  EXPECT_EQ(lines.at(1).text, u8("入社後、具体的にどんな仕事に挑戦したいですか？"));
  EXPECT_EQ(lines.at(2).label, speakerLabel(Speaker::me));
  EXPECT_TRUE(lines.at(2).translation.isEmpty());
  for (const PrompterLine& line : lines) {
    EXPECT_FALSE(line.continues);
    EXPECT_FALSE(line.heldUntil.has_value());
  }
  // Lines are told apart by id, so two sample lines must not share one.
  EXPECT_NE(lines.at(0).id, lines.at(1).id);
}

// The sample is an interview in Japanese; its translation lines are in the session's target
// language, whatever the interface language is.
TEST(PrompterSampleTest, TheTranslationsFollowTheTargetLanguage) {
  // The interface stays English for the whole test, so the differences between the cases can come
  // only from the target language.
  const test::UiLanguage english("en-US");
  struct Case {
    const char* target;
    const char* afterJoining;
    const char* strengths;
  };
  const Case cases[] = {
      {"es-ES", "Una vez en la empresa, ¿qué tipo de trabajo le gustaría asumir en concreto?",
       "Háblenos de sus puntos fuertes."},
      {"en-US", "After joining us, what kind of work would you like to take on, specifically?",
       "Please tell us about your strengths."},
      {"ko-KR", "입사 후 구체적으로 어떤 일에 도전하고 싶으신가요?",
       "본인의 강점을 말씀해 주세요."},
      {"de-DE", "Welche Aufgaben möchten Sie nach Ihrem Eintritt konkret angehen?",
       "Erzählen Sie uns von Ihren Stärken."},
      {"zh-CN", "入职后，你具体想挑战什么样的工作？", "请说说你的强项。"},
      {"ja-JP", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const QList<PrompterLine> lines = PrompterSample::makeLines(u8(c.target));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1).text, u8("入社後、具体的にどんな仕事に挑戦したいですか？"));
    EXPECT_EQ(lines.at(1).translation, u8(c.afterJoining));
    // Demands a translation of the first line only where the case expects one for the second. For
    // ja-JP, the sample's own language, the right side is false and this check passes either way.
    EXPECT_FALSE(lines.at(0).translation.isEmpty() && c.afterJoining[0] != 0);
    EXPECT_EQ(PrompterSample::question(PrompterSample::shortAnswer(), u8(c.target)).second,
              u8(c.strengths));
  }
  EXPECT_EQ(PrompterSample::makeLines(u8("zh-TW")).at(1).translation,
            convertToTraditionalChinese(u8("入职后，你具体想挑战什么样的工作？")))
      << "into Traditional Chinese whatever the interface";
  // Compares addresses, not contents: asking twice for one target must give the same stored list.
  // The next check makes sure that list is not simply the default one.
  EXPECT_EQ(&PrompterSample::lines(u8("fr-FR")), &PrompterSample::lines(u8("fr-FR")));
  EXPECT_NE(PrompterSample::lines(u8("fr-FR")).at(1).translation,
            PrompterSample::lines().at(1).translation);
}

// A change of interface language between the calls must not remake the list, since new lines would
// carry new ids.
TEST(PrompterSampleTest, TheSampleLinesAreMadeOnce) {
  const QList<PrompterLine>& first = PrompterSample::lines();
  const test::UiLanguage other("ko-KR");
  EXPECT_EQ(&PrompterSample::lines(), &first);
  EXPECT_EQ(PrompterSample::lines().at(0).id, first.at(0).id);
}

// Sets the answer alone, the only field the answer helpers read.
InterviewEntry entry(const char* answer) {
  InterviewEntry made;
  made.answer = u8(answer);
  return made;
}

TEST(PrompterTextHelpersTest, TheSpeakableAnswerDropsMarkupAndFlaggedSentences) {
  // Nested marks: both quote signs go, then the dash, then the bold markers.
  EXPECT_EQ(PrompterText::speakableAnswer(entry(">> - **x**")), u8("x"));
  // Four sentences go in and three come out. The one with the check mark note is dropped whole,
  // and the ideographic space before the last quote sign has to be trimmed first, or the sign
  // would not be at the start and would stay.
  EXPECT_EQ(PrompterText::speakableAnswer(
                entry("> 結論から申し上げますと、**調整力**です。- 三年間続けました。"
                      "売上は十億円です（※要確認）。\u3000> 以上です。")),
            u8("結論から申し上げますと、調整力です。三年間続けました。以上です。"));
  EXPECT_EQ(PrompterText::speakableAnswer(entry("")), QString());
}

// The second entry's only sentence is flagged, so its speakable answer is empty. It must not leave
// a separator behind, which would show as a trailing line break.
TEST(PrompterTextHelpersTest, TheBankAnswerDropsAnEmptySecondEntry) {
  InterviewMatch match;
  match.entry = entry("粘り強さです。");
  match.second = entry("売上は十億円です（※要確認）。");
  EXPECT_EQ(PrompterText::bankAnswer(match, u8("\n")), u8("粘り強さです。"));
  match.second = entry("続けることが得意です。");
  EXPECT_EQ(PrompterText::bankAnswer(match, u8("\n")),
            u8("粘り強さです。\n続けることが得意です。"));
  EXPECT_EQ(PrompterText::bankAnswer(match, QString()), u8("粘り強さです。続けることが得意です。"));
}

// Blank covers line breaks and tabs too, and a missing value is passed over like a blank one. When
// several hold text the order of the arguments decides.
TEST(PrompterTextHelpersTest, FirstNonBlankTrimsTheFirstValueThatHoldsText) {
  EXPECT_EQ(PrompterText::firstNonBlank(std::nullopt, u8(" \n\t"), u8("  答え \n")), u8("答え"));
  EXPECT_EQ(PrompterText::firstNonBlank(std::nullopt, std::nullopt, std::nullopt), QString());
  EXPECT_EQ(PrompterText::firstNonBlank(u8("一"), u8("二"), std::nullopt), u8("一"));
}

// The question runs over the last three of four lines; the first line must stay out because the
// search stops once the question is complete.
TEST(PrompterTextHelpersTest, TheQuestionTranslationJoinsTheLinesThatCarriedIt) {
  QList<CaptionLine> history = {
      spoken("Earlier talk.", "Charla."), spoken("Could you tell", "¿Podría decirme"),
      spoken("me about", "sobre"), spoken("your strengths?", "sus fortalezas?")};
  QList<CaptionLine> current = history;
  const QString question = u8("Could you tell me about your strengths?");
  EXPECT_EQ(PrompterText::questionTranslation(question, history, current, true),
            u8("¿Podría decirme sobre sus fortalezas?"));
  // The middle line was revised in the session since.
  CaptionLine revised = current.at(2);
  revised.translatedDisplayText = u8(" acerca de ");
  current.append(revised);
  EXPECT_EQ(PrompterText::questionTranslation(question, history, current, true),
            u8("¿Podría decirme acerca de sus fortalezas?"));
  EXPECT_EQ(PrompterText::questionTranslation(u8("Couldyoutellme   aboutyour strengths?"), history,
                                              current, true),
            u8("¿Podría decirme acerca de sus fortalezas?"))
      << "spaces never prevent a match";
  EXPECT_EQ(PrompterText::questionTranslation(question, history, current, false), QString());
  // A line whose translation failed lends the question nothing of its notice.
  CaptionLine failed = current.at(1);
  failed.translatedDisplayText = u8("Could not connect to the server.");
  failed.translationState = CaptionLine::TranslationState::notice;
  current.append(failed);
  EXPECT_EQ(PrompterText::questionTranslation(question, history, current, true),
            u8("acerca de sus fortalezas?"));
  // A question of spaces alone is empty once compacted. It has to be turned away early, because an
  // empty string is contained in any text and would match the newest line.
  EXPECT_EQ(PrompterText::questionTranslation(u8("  "), history, current, true), QString());
  EXPECT_EQ(PrompterText::questionTranslation(u8("Never said."), history, current, true),
            QString());
}

TEST(PrompterTextHelpersTest, AQuestionSpreadOverMoreThanTwelveLinesIsNotFound) {
  // Thirteen lines with a source: "start" and twelve times "word". Going back, the twelve words
  // use up the limit before "start" is reached, so "startword" is not found.
  QList<CaptionLine> history = {spoken("start", "inicio")};
  for (int i = 0; i < 12; ++i) history.append(spoken("word", "palabra"));
  history.append(spoken("", ""));  // an empty source does not count
  EXPECT_EQ(PrompterText::questionTranslation(u8("startword"), history, history, true), QString());
  // With one word fewer, "start" is the twelfth line and completes the match just within the
  // limit. The result is "inicio" followed by eleven times "palabra".
  history.removeAt(1);
  EXPECT_EQ(PrompterText::questionTranslation(u8("startword"), history, history, true),
            QStringList(QList<QString>(11, u8("palabra"))).join(u8(" ")).prepend(u8("inicio ")));
}

TEST(PrompterTextHelpersTest, TheFullTranslationNeedsTheSwitchAndAJapaneseRewrite) {
  // No session means the sample source, whose own text is returned although the switch is off and
  // there is no store.
  EXPECT_EQ(PrompterText::rewriteFullTranslation(nullptr, nullptr, u8("sample"), false),
            u8("sample"))
      << "the sample source shows its own";
  ReplyOption rewrite;
  rewrite.ja = u8("粘り強さです。");
  rewrite.full = u8("我的强项是坚持。");
  EXPECT_EQ(PrompterText::fullTranslationOf(rewrite), u8("我的强项是坚持。"));
  // Each half is tested alone: first a blank Japanese text with a full translation present, then
  // the reverse.
  rewrite.ja = u8(" \n");
  EXPECT_EQ(PrompterText::fullTranslationOf(rewrite), QString());
  rewrite.ja = u8("粘り強さです。");
  rewrite.full.reset();
  EXPECT_EQ(PrompterText::fullTranslationOf(rewrite), QString());
  EXPECT_EQ(PrompterText::fullTranslationOf(std::nullopt), QString());
}

// A null id would also be equal to itself, so the second check is needed to show that a real one
// was made.
TEST(PrompterTextHelpersTest, TheQuestionLineKeepsOneIdentifier) {
  EXPECT_EQ(PrompterText::questionLineId(), PrompterText::questionLineId());
  EXPECT_FALSE(PrompterText::questionLineId().isNull());
}

}  // namespace
}  // namespace orvane
