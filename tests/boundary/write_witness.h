// The test responder, and a witness beside it: every box, modal form and host dialog shown while the
// library's connection holds a write is noted. A person reading one would keep every other clerk's save
// waiting on the database until it is answered; no test may show one.
#pragma once
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "platform/ui/responder.h"

namespace test_support {

class WriteWitness final : public ui::TestResponder {
 public:
  // Installs a fresh witness in place of the responder and returns it.
  static WriteWitness& install() {
    auto witness = std::make_unique<WriteWitness>();
    WriteWitness& installed = *witness;
    ui::Responder::install(std::move(witness));
    return installed;
  }

  // What was shown while a write held the database, in order ("" when nothing was).
  std::string shownInWrites() const {
    std::string all;
    for (const std::string& s : shown_) all += s + "; ";
    return all;
  }

  int messageBox(ui::HWND owner, const std::string& text, const std::string& caption, int style) override {
    note("the box “" + text + "”");
    return TestResponder::messageBox(owner, text, caption, style);
  }
  void modalForm(ui::Form& form) override {
    note("the form " + form.Name());
    TestResponder::modalForm(form);
  }
  std::optional<std::string> dialog(const std::string& kind, const std::string& detail) override {
    note("the host's dialog " + kind);
    return TestResponder::dialog(kind, detail);
  }

 private:
  void note(std::string what) {
    host::AccountBaseService* base = brennick::ModulePublic::mgclsBase.get();
    if (!base) return;
    db::Connection& connection = base->Connection();
    if (connection.IsOpen() && sqlite3_txn_state(connection.Handle(), "main") == SQLITE_TXN_WRITE)
      shown_.push_back(std::move(what));
  }

  std::vector<std::string> shown_;
};

}  // namespace test_support
