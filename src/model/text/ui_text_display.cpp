#include "model/text/ui_text_display.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::chineseOnly;

QString answerDisplayModeTitle(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return chineseOnly(QStringLiteral("顶部刘海"));
    case AnswerDisplayMode::window:
      return chineseOnly(QStringLiteral("独立窗口"));
    case AnswerDisplayMode::captionBar:
      return chineseOnly(QStringLiteral("字幕条"));
  }
  return {};
}

QString prompterModuleTitle(PrompterModule module) {
  switch (module) {
    case PrompterModule::status:
      return chineseOnly(QStringLiteral("状态与时长"));
    case PrompterModule::transcript:
      return chineseOnly(QStringLiteral("字幕（原文 + 译文）"));
    case PrompterModule::answer:
      return chineseOnly(QStringLiteral("回答提示"));
    case PrompterModule::bankPager:
      return chineseOnly(QStringLiteral("题库翻页"));
    case PrompterModule::tabs:
      return chineseOnly(QStringLiteral("逆質問 / 速查 标签"));
    case PrompterModule::rescue:
      return chineseOnly(QStringLiteral("救急短句"));
  }
  return {};
}

// The global hot keys are Ctrl+Alt chords on Linux keyboards.
QString prompterModuleHint(PrompterModule module) {
  switch (module) {
    case PrompterModule::status:
      return chineseOnly(QStringLiteral("红点、计时、开始 / 暂停、设置齿轮"));
    case PrompterModule::transcript:
      return chineseOnly(QStringLiteral("最近几句，原文在上、译文在下，标注对方 / 我"));
    case PrompterModule::answer:
      return chineseOnly(QStringLiteral("回答正文和要点小标签"));
    case PrompterModule::bankPager:
      return chineseOnly(
          QStringLiteral("‹ › 翻题、题库菜单、深挖举例（Ctrl+Alt+[ Ctrl+Alt+] Ctrl+Alt+D）"));
    case PrompterModule::tabs:
      return chineseOnly(QStringLiteral("回答 / 逆質問 / 速查 切换（Ctrl+Alt+1 2 3）"));
    case PrompterModule::rescue:
      return chineseOnly(QStringLiteral("没听清、整理3秒、确认意图、换个角度，点一下出日语"));
  }
  return {};
}

QString displayScreenChoiceTitle(DisplayScreenChoice choice) {
  switch (choice) {
    case DisplayScreenChoice::followMouse:
      return chineseOnly(QStringLiteral("跟随鼠标所在屏幕"));
    case DisplayScreenChoice::main:
      return chineseOnly(QStringLiteral("主屏幕"));
    case DisplayScreenChoice::notched:
      return chineseOnly(QStringLiteral("有刘海的屏幕（没有则主屏幕）"));
  }
  return {};
}

}  // namespace orvane::UIText
