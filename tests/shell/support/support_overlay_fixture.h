#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/rect_transform.h"
#include "platform/controls/button.h"
#include "platform/controls/image.h"
#include "platform/controls/input_field.h"
#include "platform/text/text.h"
#include "shell/support/support_ticket_ui.h"
#include "tests/shell/account/account_overlay_fixture.h"

namespace keln::shell {

/// The account fixture's client and service, with ways to find the support overlay's controls by what they show.
class SupportOverlayTest : public AccountOverlayTest {
protected:
    void SetUp() override {
        AccountOverlayTest::SetUp();
        AccountLoginUI::SetAccessToken("tok-7");
    }

    void TearDown() override {
        SupportTicketUI::Close();
        AccountOverlayTest::TearDown();
    }

public:
    static platform::Ref<SupportTicketUI> ui() { return SupportTicketUI::instance(); }

    /// The texts of the overlay's shown labels, in the order of the tree.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        if (!ui()) return texts;
        for (const auto& text : ui()->sceneObject()->GetComponentsInChildren<platform::Text>())
            if (!text->text().empty()) texts.push_back(text->text());
        return texts;
    }

    static bool Showing(std::string_view text) {
        for (const std::string& shown : Shown())
            if (shown == text) return true;
        return false;
    }

    /// The shown button whose caption is that text, or none.
    static platform::Ref<platform::Button> ButtonOf(std::string_view caption) {
        if (!ui()) return {};
        for (const auto& button : ui()->sceneObject()->GetComponentsInChildren<platform::Button>()) {
            const auto label = button->sceneObject()->GetComponentInChildren<platform::Text>();
            if (label && label->text() == caption) return button;
        }
        return {};
    }

    /// The shown field with that hint, or none.
    static platform::Ref<platform::InputField> FieldOf(std::string_view hint) {
        if (!ui()) return {};
        for (const auto& field : ui()->sceneObject()->GetComponentsInChildren<platform::InputField>()) {
            const auto placeholder = field->placeholder().As<platform::Text>();
            if (placeholder && placeholder->text() == hint) return field;
        }
        return {};
    }

    static platform::Vector2 Centre(platform::Ref<platform::RectTransform> rect) {
        EXPECT_TRUE(rect);
        if (!rect) return {};
        const auto corners = rect->GetWorldCorners();
        return ((corners[0] + corners[2]) / 2).xy();
    }

    /// Clicks where the button shows, so that the click goes through hit-testing.
    static void Press(std::string_view caption) {
        const auto button = ButtonOf(caption);
        EXPECT_TRUE(button) << caption;
        if (button) support::ClickAt(Centre(button->sceneObject()->transform().As<platform::RectTransform>()));
    }

    /// Clicks the field and types into it.
    static void Fill(std::string_view hint, std::string_view text) {
        const auto field = FieldOf(hint);
        EXPECT_TRUE(field) << hint;
        if (!field) return;
        support::ClickAt(Centre(field->sceneObject()->transform().As<platform::RectTransform>()));
        support::TypeText(text);
    }

    static std::string Status() { return ui() && ui()->message ? ui()->message->text() : "<none>"; }

    static constexpr char kTitleHint[] = "Tóm tắt vấn đề (5–100 ký tự)";
    static constexpr char kBodyHint[] = "Mô tả chi tiết: chuyện gì xảy ra, lúc nào, mã đơn nạp nếu có (10–2.000 ký tự)";
    static constexpr char kReplyHint[] = "Nhập phản hồi của bạn…";
};

}  // namespace keln::shell
