#pragma once

// Every interface text of the model library, one function per text in namespace
// orvane::UIText, worded in the current interface language.

#include "model/text/ui_text_account.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_bank_import.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_data_folder.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_library.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_reply.h"
#include "model/text/ui_text_resume.h"
#include "model/text/ui_text_session.h"
#include "model/text/ui_text_shell.h"
#include "model/text/ui_text_support.h"
#include "model/text/ui_text_workbench.h"
