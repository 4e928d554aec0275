#include "ui/prompter/prompter_sample.h"

#include "foundation/user_defaults.h"
#include "model/text/ui_text_support.h"

namespace orvane::PrompterSample {

namespace {

// Chinese texts of the sample, converted for a Traditional Chinese interface.
QString chinese(const char* text) { return ui_text::chineseOnly(QString::fromUtf8(text)); }

}  // namespace

QString shortAnswer() {
  return QString::fromUtf8(
      "お客様と直接関わる仕事がしたいです。学園祭の実行委員で培った調整力を、チームで活かせると"
      "考えています。");
}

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
  return chosen == QStringLiteral("long") ? longAnswer() : shortAnswer();
}

std::pair<QString, QString> question(const QString& answer) {
  if (answer == longAnswer()) {
    return {QString::fromUtf8("当社を志望する理由を教えてください。"),
            chinese("请说说你应聘本公司的理由。")};
  }
  return {QString::fromUtf8("あなたの強みを教えてください。"), chinese("请说说你的强项。")};
}

const QList<PrompterLine>& lines() {
  static const QList<PrompterLine> made = makeLines();
  return made;
}

QList<PrompterLine> makeLines() {
  const QString other = chinese("对方");
  return QList<PrompterLine>{
      {.id = QUuid::createUuid(),
       .label = other,
       .text = QString::fromUtf8(
           "本日はお時間をいただきありがとうございます。まず、これまでのご経験の中で、チームで"
           "困難な課題を乗り越えた経験について、できるだけ具体的に教えていただけますか。"),
       .translation = chinese(
           "感谢您今天抽出时间。首先，请尽量具体地讲讲你过去和团队一起克服困难课题的经历。")},
      {.id = QUuid::createUuid(),
       .label = other,
       .text = QString::fromUtf8("入社後、具体的にどんな仕事に挑戦したいですか？"),
       .translation = chinese("入职后，你具体想挑战什么样的工作？")},
      {.id = QUuid::createUuid(), .label = chinese("我"), .text = QString::fromUtf8("はい、私は…")},
  };
}

}  // namespace orvane::PrompterSample
