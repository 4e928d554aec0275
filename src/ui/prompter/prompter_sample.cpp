/*
 * Holds the fixed texts of a sample interview and hands them out with translations in the language
 * asked for. The target language, which targetLanguage can work out from a host's environment, is
 * passed to question, lines or makeLines, and these share one lookup, translated. The answer text
 * itself links an answer to its question: question compares it with longAnswer to choose the pair.
 * What makeLines builds is cached by lines, so the row identifiers stay the same from one call to
 * the next.
 */
#include "ui/prompter/prompter_sample.h"

#include <map>

#include "core/speaker.h"
#include "foundation/user_defaults.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_support.h"
#include "session/translation_session_store.h"
#include "ui/prompter/prompter_environment.h"
#include "ui/windows/prompter_model.h"

namespace orvane::PrompterSample {

namespace {

// Chinese texts of the sample, converted for a Traditional Chinese interface.
QString chinese(const char* text) { return ui_text::chineseOnly(QString::fromUtf8(text)); }

// One Japanese sentence of the sample in each target language a session offers. The Chinese
// stands for the sample with no target known, converted for a Traditional Chinese interface.
struct Translations {
  // Plain pointers to UTF-8 literals, decoded on use, so that the tables below can be constexpr.
  const char* en;
  const char* ko;
  const char* zh;
  const char* es;
  const char* fr;
  const char* de;
};

// Matches the language id exactly. With no target, or with an id not listed here, the result is
// the Chinese text adapted to the interface, while zh-CN and zh-TW name their script and ignore
// the interface. For example, "fr-FR" gives texts.fr, and "pt-BR" matches nothing, leaves text
// null and gives chinese(texts.zh).
QString translated(const Translations& texts, const std::optional<QString>& target) {
  if (!target) return chinese(texts.zh);
  const QString& id = *target;
  if (id == u"zh-CN") return QString::fromUtf8(texts.zh);
  if (id == u"zh-TW") return convertToTraditionalChinese(QString::fromUtf8(texts.zh));
  // The sample speaks Japanese: into Japanese it has no translation.
  if (id == u"ja-JP") return {};
  const char* text = id == u"en-US"   ? texts.en
                     : id == u"ko-KR" ? texts.ko
                     : id == u"es-ES" ? texts.es
                     : id == u"fr-FR" ? texts.fr
                     : id == u"de-DE" ? texts.de
                                      : nullptr;
  return text ? QString::fromUtf8(text) : chinese(texts.zh);
}

// Translates the Japanese text of the first row in makeLines. Only that call ties the two
// together, so a change to one must be made in the other by hand.
constexpr Translations kOpening{
    .en =
        "Thank you for your time today. First, could you tell us as concretely as you can about "
        "a time you overcame a difficult challenge together with a team?",
    .ko =
        "오늘 시간 내 주셔서 감사합니다. 먼저 지금까지의 경험 중에서 팀과 함께 어려운 과제를 "
        "극복한 경험을 가능한 한 구체적으로 말씀해 주시겠어요?",
    .zh = "感谢您今天抽出时间。首先，请尽量具体地讲讲你过去和团队一起克服困难课题的经历。",
    .es =
        "Gracias por dedicarnos su tiempo hoy. Para empezar, ¿podría contarnos de la forma más "
        "concreta posible alguna ocasión en la que superó un reto difícil en equipo?",
    .fr =
        "Merci de nous accorder votre temps aujourd'hui. Pour commencer, pourriez-vous nous "
        "décrire aussi concrètement que possible une expérience où vous avez surmonté un défi "
        "difficile en équipe ?",
    .de =
        "Vielen Dank, dass Sie sich heute Zeit nehmen. Könnten Sie uns zunächst möglichst "
        "konkret von einer Erfahrung erzählen, bei der Sie im Team eine schwierige Aufgabe "
        "gemeistert haben?",
};

// Belongs to the second row of makeLines.
constexpr Translations kAfterJoining{
    .en = "After joining us, what kind of work would you like to take on, specifically?",
    .ko = "입사 후 구체적으로 어떤 일에 도전하고 싶으신가요?",
    .zh = "入职后，你具体想挑战什么样的工作？",
    .es = "Una vez en la empresa, ¿qué tipo de trabajo le gustaría asumir en concreto?",
    .fr = "Une fois chez nous, à quel type de travail aimeriez-vous vous attaquer concrètement ?",
    .de = "Welche Aufgaben möchten Sie nach Ihrem Eintritt konkret angehen?",
};

// The question for the long answer, which gives three reasons for applying.
constexpr Translations kWhyUs{
    .en = "Please tell us why you are applying to our company.",
    .ko = "저희 회사에 지원하신 이유를 말씀해 주세요.",
    .zh = "请说说你应聘本公司的理由。",
    .es = "Cuéntenos por qué se presenta a nuestra empresa.",
    .fr = "Dites-nous pourquoi vous postulez dans notre entreprise.",
    .de = "Bitte erzählen Sie uns, warum Sie sich bei unserem Unternehmen bewerben.",
};

// The question for every answer other than the long one.
constexpr Translations kStrengths{
    .en = "Please tell us about your strengths.",
    .ko = "본인의 강점을 말씀해 주세요.",
    .zh = "请说说你的强项。",
    .es = "Háblenos de sus puntos fuertes.",
    .fr = "Parlez-nous de vos points forts.",
    .de = "Erzählen Sie uns von Ihren Stärken.",
};

}  // namespace

QString shortAnswer() {
  return QString::fromUtf8(
      "お客様と直接関わる仕事がしたいです。学園祭の実行委員で培った調整力を、チームで活かせると"
      "考えています。");
}

// Recognised by question through full equality, so a caller has to pass this text on unchanged to
// get the matching question.
QString longAnswer() {
  return QString::fromUtf8(
      "私が御社を志望する理由は三つあります。一つ目は、お客様と直接関わりながら企画と営業の両方に"
      "携われることです。学園祭の実行委員では、出店する団体と大学の事務局の間に立って何度も調整を"
      "重ね、準備の遅れを二週間取り戻しました。二つ目は、若手にも裁量があり、自分で提案を出して実"
      "行できる環境だと感じたことです。説明会で伺った新規開拓の事例に強く惹かれました。三つ目は、"
      "御社の「現場の声を製品に返す」という姿勢が、私の大切にしている「相手の本音を聞き出して前に"
      "進める」という考え方と重なるからです。入社後は、まず既存のお客様との関係づくりを学び、一年"
      "以内に自分の担当先で新しい提案を一件形にしたいと考えています。");
}

QString answer(const UserDefaults& defaults) {
  const std::optional<QString> chosen = defaults.stringValue(QString::fromLatin1(kDemoSampleKey));
  // An unset default is an empty optional, which compares unequal to the string and so takes the
  // short sample.
  return chosen == QStringLiteral("long") ? longAnswer() : shortAnswer();
}

std::pair<QString, QString> question(const QString& answer,
                                     const std::optional<QString>& targetLanguage) {
  // Any other text, an empty one included, gets the strengths question below.
  if (answer == longAnswer()) {
    return {QString::fromUtf8("当社を志望する理由を教えてください。"),
            translated(kWhyUs, targetLanguage)};
  }
  return {QString::fromUtf8("あなたの強みを教えてください。"),
          translated(kStrengths, targetLanguage)};
}

std::optional<QString> targetLanguage(const PrompterEnvironment& environment) {
  if (environment.sampleTargetLanguage) return environment.sampleTargetLanguage;
  // The selection model is asked first. A null model or one without a session is passed over, and
  // the first session found decides.
  for (const PrompterModel* model : {environment.selectionModel, environment.model}) {
    if (model == nullptr) continue;
    if (const TranslationSessionStore* session = model->session()) {
      return session->targetLanguage().id;
    }
  }
  return std::nullopt;
}

const QList<PrompterLine>& lines(const std::optional<QString>& targetLanguage) {
  // A map keeps each list where it is while others are added: callers hold references.
  static std::map<QString, QList<PrompterLine>> made;
  // Having no target shares its key with an empty id. Both give the same texts, since an empty id
  // matches nothing in translated and ends in the same Chinese fallback.
  const QString key = targetLanguage.value_or(QString());
  auto found = made.find(key);
  // Rows are built on a miss only, so their identifiers and speaker labels stay as they were at
  // the first call for this language.
  if (found == made.end()) found = made.emplace(key, makeLines(targetLanguage)).first;
  return found->second;
}

QList<PrompterLine> makeLines(const std::optional<QString>& targetLanguage) {
  // Labelled as live lines are: the chip shows them in the interface language.
  const std::optional<QString> other = speakerLabel(Speaker::other);
  // The last row is spoken by the applicant, breaks off in mid-sentence and is given no
  // translation.
  return QList<PrompterLine>{
      {.id = QUuid::createUuid(),
       .label = other,
       .text = QString::fromUtf8(
           "本日はお時間をいただきありがとうございます。まず、これまでのご経験の中で、チームで"
           "困難な課題を乗り越えた経験について、できるだけ具体的に教えていただけますか。"),
       .translation = translated(kOpening, targetLanguage)},
      {.id = QUuid::createUuid(),
       .label = other,
       .text = QString::fromUtf8("入社後、具体的にどんな仕事に挑戦したいですか？"),
       .translation = translated(kAfterJoining, targetLanguage)},
      {.id = QUuid::createUuid(),
       .label = speakerLabel(Speaker::me),
       .text = QString::fromUtf8("はい、私は…")},
  };
}

}  // namespace orvane::PrompterSample
