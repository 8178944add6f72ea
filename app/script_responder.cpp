/*
 * Answers what the platform asks while a script runs. A message box takes the next queued answer
 * as a button, a host dialog takes it as text or a cancel, and a pop-up menu chooses the item
 * named by the offered next menu step. Phase and CloseDown set the label printed with each report
 * and decide how a missing answer is treated, so they are called before each stretch of steps.
 * Queued answers are used front first, and DropUnused reports and counts any that are left. Menu
 * items are found by name, or by a caption path matched from the item upward.
 */
#include "app/script_responder.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

namespace brennick::demo::script {

namespace {

// Indexed by button number: the empty entry at index 0 keeps the numbers 1 to 7 in line with their
// names.
constexpr const char* kButtonNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};

// 1 to 7, or the button's name; 0 for anything else.
int ButtonOf(const std::string& text) {
  // A single digit is the number itself, while "8" or "12" fall through to the name compare and
  // give 0. Names are compared through Lower, so "yes" gives 6.
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '7') return text[0] - '0';
  for (int b = 1; b <= 7; ++b)
    if (Lower(text) == Lower(kButtonNames[b])) return b;
  return 0;
}

std::string Button(int b) {
  // A number in range prints with its name, as "6 Yes"; any other prints as the number alone.
  return std::to_string(b) + (b >= 1 && b <= 7 ? std::string(" ") + kButtonNames[b] : std::string());
}

std::string Offered(int style) {
  std::string out;
  // Each offered button is printed as Button prints it, joined by ", ".
  for (int b : ui::MessageBoxButtons(style)) out += (out.empty() ? "" : ", ") + Button(b);
  return out;
}

// Each line of a text indented under the heading it belongs to.
std::string Indented(const std::string& text) {
  // The first line gets its indent here and each newline adds the next one. Carriage returns are
  // dropped, so CRLF text indents the same as LF.
  std::string out = "    ";
  for (char c : text) {
    if (c == '\r') continue;
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

// A caption as compared: without its access key ("(&N)" or a lone "&") and a trailing "...".
std::string Normal(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A "(&X)" group is skipped only when X is one ASCII byte; otherwise the '(' is kept and the
    // '&' is handled below. For example, "新增单据(&N)..." becomes "新增单据".
    if (caption[i] == '(' && i + 3 < caption.size() && caption[i + 1] == '&' && caption[i + 3] == ')' &&
        static_cast<unsigned char>(caption[i + 2]) < 0x80) {
      i += 3;
      continue;
    }
    if (caption[i] == '&') {
      // "&&" stands for a literal ampersand and keeps one; a lone "&" is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  auto trim = [&] {
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    std::size_t lead = 0;
    while (lead < out.size() && (out[lead] == ' ' || out[lead] == '\t')) ++lead;
    out.erase(0, lead);
  };
  // Trimming before the suffix checks lets "Save ... " lose its dots, and trimming again afterward
  // removes the space that stood before them.
  trim();
  if (out.ends_with("...")) out.resize(out.size() - 3);
  // A second trailing form, three bytes long, is removed the same way.
  if (out.ends_with("\xE2\x80\xA6")) out.resize(out.size() - 3);
  trim();
  return out;
}

bool IsName(const std::string& text) {
  // Accepts an identifier, optionally followed by digits in parentheses. "mnuA(3)" passes,
  // "mnuA()" fails because at least one digit is needed, and "mnuA(3" fails for lack of ")".
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  std::size_t i = 0;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
  if (i == text.size()) return true;
  if (text[i] != '(' || text.back() != ')' || i + 2 >= text.size()) return false;
  return std::all_of(text.begin() + static_cast<long>(i) + 1, text.end() - 1,
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

void Walk(ui::Menu* menu, const std::function<void(ui::Menu*)>& visit) {
  // Pre-order: each menu is visited before its items.
  visit(menu);
  for (ui::Menu* item : menu->Items()) Walk(item, visit);
}

ui::Menu* Top(const ui::Menu& item) {
  ui::Menu* top = const_cast<ui::Menu*>(&item);
  while (top->Parent()) top = top->Parent();
  return top;
}

// The item and the menus above it show (a pop-up's own top menu stays hidden in the bar).
bool Shows(const ui::Menu& item) {
  // The loop stops before the top menu, so a pop-up's hidden top does not make its items count as
  // hidden.
  for (const ui::Menu* m = &item; m->Parent(); m = m->Parent())
    if (!m->Visible()) return false;
  return true;
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Each segment between slashes is normalized. "Edit//New" gives an empty middle part, which
  // matches only an empty caption.
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(Normal(path.substr(start, slash - start)));
  parts.push_back(Normal(path.substr(start)));
  return parts;
}

}  // namespace

std::string MenuPath(const ui::Menu& item) {
  std::string path = item.Caption();
  // Captions are taken raw, with their access keys, so the path reads as the host shows it.
  for (const ui::Menu* m = item.Parent(); m; m = m->Parent()) path = m->Caption() + "/" + path;
  return path;
}

bool InPopup(const ui::Menu& item) { return !Top(item)->Visible(); }

MenuMatch FindMenuItem(const std::vector<ui::Menu*>& roots, const std::string& text) {
  std::vector<ui::Menu*> all;
  for (ui::Menu* root : roots)
    if (root) Walk(root, [&](ui::Menu* m) { all.push_back(m); });
  // A name match wins at once, before any caption compare, and returns the first item in walk
  // order with that full name.
  if (IsName(text))
    for (ui::Menu* m : all)
      if (m->FullName() == text) return {m, {}};
  const std::vector<std::string> parts = Split(text);
  std::vector<ui::Menu*> found;
  for (ui::Menu* m : all) {
    if (m->IsSeparator()) continue;
    const ui::Menu* at = m;
    bool match = true;
    // Parts are compared from the last one upward, one ancestor per part. "New" matches any item
    // captioned New, while "Edit/New" matches only one under Edit. A path longer than the item's
    // depth runs out of ancestors and fails.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part, at = at ? at->Parent() : nullptr)
      if (!at || Normal(at->Caption()) != *part) {
        match = false;
        break;
      }
    if (match) found.push_back(m);
  }
  // Items that show win over hidden ones of the same caption.
  if (found.size() > 1 && std::any_of(found.begin(), found.end(), [](ui::Menu* m) { return Shows(*m); }))
    std::erase_if(found, [](ui::Menu* m) { return !Shows(*m); });
  if (found.size() == 1) return {found[0], {}};
  if (found.empty()) return {nullptr, "no menu item is \"" + text + "\""};
  std::string which;
  for (ui::Menu* m : found) which += (which.empty() ? "" : ", ") + m->FullName() + " " + MenuPath(*m);
  // Each candidate's name and full path are listed so the script line can be made exact.
  return {nullptr, "\"" + text + "\" names more than one menu item (" + which + "): write more of its path or its name"};
}

void ScriptResponder::print(const std::string& text) {
  std::fputs(text.c_str(), out_);
  std::fputc('\n', out_);
  // Flushed after each line so the output keeps its order with anything else written to the
  // stream.
  std::fflush(out_);
}

void ScriptResponder::Phase(std::string where, bool strict) {
  where_ = std::move(where);
  strict_ = strict;
  // A new phase always leaves close-down mode.
  closingDown_ = false;
}

void ScriptResponder::CloseDown(std::string where) {
  where_ = std::move(where);
  strict_ = false;
  closingDown_ = true;
  // Answers still queued are dropped, so the close-down boxes never use them.
  answers_.clear();
}

void ScriptResponder::Queue(const Step& answer) { answers_.push_back({answer.line, answer.text, answer.quoted}); }

// Only a menu step can be a pop-up's choice; any other step clears the offer.
void ScriptResponder::OfferNext(const Step* next) { next_ = next && next->command == Command::Menu ? next : nullptr; }

void ScriptResponder::modalForm(ui::Form& form) {
  // The base handling runs before the runner's handler.
  ui::TestResponder::modalForm(form);
  if (onModal_) onModal_(form);
}

int ScriptResponder::DropUnused(const std::string& by) {
  const int unused = static_cast<int>(answers_.size());
  for (const Pending& a : answers_)
    print("line " + std::to_string(a.line) + ": answer " + a.text + " was queued, and no message box or host dialog " +
          "asked for it " + by);
  answers_.clear();
  // Each unused answer counts as one failure.
  failures_ += unused;
  return unused;
}

int ScriptResponder::messageBox(ui::HWND, const std::string& text, const std::string& caption, int style) {
  const std::vector<int> offered = ui::MessageBoxButtons(style);
  int answer = 0;
  std::string how, problem;
  if (!answers_.empty()) {
    const Pending a = answers_.front();
    // The answer is used up even when it proves wrong, so a bad answer never shifts onto the next
    // box.
    answers_.pop_front();
    const int button = ButtonOf(a.text);
    if (!button)
      problem = "the answer of line " + std::to_string(a.line) + ", \"" + a.text + "\", is no button";
    else if (std::find(offered.begin(), offered.end(), button) == offered.end())
      problem = "the answer of line " + std::to_string(a.line) + ", " + Button(button) +
                ", is not a button of this box (it offers " + Offered(style) + ")";
    else {
      answer = button;
      how = "answered " + Button(answer) + ", as line " + std::to_string(a.line) + " said";
    }
  } else if (strict_) {
    // In a strict phase, a box with nothing queued is a failure. Outside one, and when not closing
    // down, the default is taken without counting.
    problem = "no answer was queued";
  } else if (closingDown_ && std::find(offered.begin(), offered.end(), ui::vbNo) != offered.end()) {
    // Closing down prefers No so that nothing is saved; a box without No falls to its default
    // below.
    answer = ui::vbNo;
    how = "answered " + Button(answer) + ", so that nothing is saved";
  }
  if (!answer) {
    // A wrong answer also ends up here, and its problem is printed before the default.
    answer = ui::MessageBoxDefaultAnswer(style);
    how = (problem.empty() ? std::string() : problem + ": ") + "it answered its default, " + Button(answer);
  }
  if (!problem.empty()) ++failures_;
  print(where_ + ": message box \"" + caption + "\" (" + ui::DescribeMessageBoxStyle(style) + ")\n" + Indented(text) +
        "\n    -> " + how);
  return answer;
}

std::optional<std::string> ScriptResponder::dialog(const std::string& kind, const std::string& detail) {
  std::optional<std::string> answer;
  std::string how;
  if (!answers_.empty()) {
    const Pending a = answers_.front();
    answers_.pop_front();
    const std::string said = ", as line " + std::to_string(a.line) + " said";
    // Only an unquoted cancel, in any case, cancels; a quoted "cancel" is handed to the dialog as
    // text.
    if (!a.quoted && Lower(a.text) == "cancel") {
      how = "cancelled" + said;
    } else {
      answer = a.text;
      how = "answered \"" + a.text + "\"" + said;
    }
  } else if (strict_) {
    ++failures_;
    how = "no answer was queued: it was cancelled";
  } else {
    how = "cancelled";
  }
  print(where_ + ": host dialog " + kind + (detail.empty() ? "" : ": " + detail) + "\n    -> " + how);
  // An empty optional means the dialog was cancelled.
  return answer;
}

ui::Menu* ScriptResponder::popupMenu(ui::Form& form, ui::Menu& menu) {
  std::string items;
  for (ui::Menu* m : menu.VisibleItems())
    if (!m->IsSeparator()) items += (items.empty() ? "" : " | ") + m->Caption() + (m->Enabled() ? "" : " (disabled)");
  std::string head = where_ + ": pop-up menu " + menu.Caption() + " over " + form.Name() + ": " + items;
  const Step* next = next_;
  // The offer is used by at most one pop-up.
  next_ = nullptr;
  if (next) {
    const MenuMatch match = FindMenuItem({&menu}, next->text);
    // The pop-up menu itself is a root of the search and may match its own caption, but it is not
    // a choice.
    if (match.item && match.item != &menu) {
      // The step is marked taken even when its item cannot be chosen, so the runner skips it
      // instead of running it as a menu bar step.
      taken_ = next;
      if (!match.item->Enabled() || !Shows(*match.item)) {
        // A disabled or hidden item asks the runner to stop instead of choosing.
        stop_ = true;
        stopReason_ = "line " + std::to_string(next->line) + ": the pop-up menu's item " + MenuPath(*match.item) +
                      " is " + (match.item->Enabled() ? "hidden" : "disabled");
        print(head + "\n    -> nothing chosen: " + stopReason_);
        return nullptr;
      }
      print(head + "\n    -> chose " + match.item->Caption() + ", as line " + std::to_string(next->line) + " said");
      return match.item;
    }
  }
  // With no match, taken_ stays unset, and the offered step runs on its own afterward.
  print(head + "\n    -> left without a choice");
  return nullptr;
}

}  // namespace brennick::demo::script
