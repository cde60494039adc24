#include "host/billing/billing.h"

#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "engine/core/random.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"
#include "host/billing/catalogue.h"
#include "host/billing/json_object.h"
#include "host/dialog/dialog_text.h"
#include "host/dialog/dialogs.h"
#include "host/machine/package.h"
#include "host/machine/user_locale.h"
#include "host/messages/native_messages.h"
#include "host/storage/key_store.h"

#include <fmt/core.h>
#include <openssl/sha.h>

using namespace Velder;

namespace Host::Billing {
namespace {

constexpr int BuyButton = 0;
constexpr std::int64_t PurchasedState = 0;

bool connected = false;
bool detailedLog = false;
Dialogs::Id openSheet = 0;

/// The paid transactions that are not consumed yet, by product.
KeyStore Unconsumed() {
    return KeyStore("purchases");
}

void Answer(const char* event, std::string payload = {}) {
    if (detailedLog) {
        Debug::Log(std::string("Billing: ") + event);
    }
    NativeMessages::SendEvent(event, std::move(payload));
}

/// Whatever goes wrong in a request becomes its failure event. The game shows the player only that the purchase
/// failed, so the reason goes to the log, where a developer can see why (a full disk refuses the paid transaction).
template <class Request>
void Serve(const char* failureEvent, Request request) {
    try {
        if (!connected) {
            throw InvalidOperationException("Billing is not connected");
        }
        request();
    } catch (const std::exception& failure) {
        Debug::LogWarning(fmt::format("Billing: {}: {}", failureEvent, failure.what()));
        Answer(failureEvent, failure.what());
    }
}

/// This store has no private key, so a digest stands where a real store signs.
std::string Sign(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string signature;
    for (const unsigned char byte : digest) {
        signature += fmt::format("{:02x}", byte);
    }
    return signature;
}

std::string NewTransaction(const std::string& sku) {
    const std::string orderId = NewGuid();
    const std::string token = NewGuid();
    const auto milliseconds = static_cast<std::int64_t>(Time::WallClock() * 1000);
    const std::string purchaseData = JsonObject({{"orderId", orderId},
                                                 {"packageName", Package::Id()},
                                                 {"productId", sku},
                                                 {"purchaseTime", milliseconds},
                                                 {"purchaseState", PurchasedState},
                                                 {"purchaseToken", token}});
    return JsonObject({{"itemType", "inapp"},
                       {"orderId", orderId},
                       {"packageName", Package::Id()},
                       {"sku", sku},
                       {"purchaseTime", milliseconds},
                       {"purchaseState", PurchasedState},
                       {"developerPayload", ""},
                       {"token", token},
                       {"originalJson", purchaseData},
                       {"signature", Sign(purchaseData)}});
}

void OnSheetAnswered(const std::string& sku, int button) {
    openSheet = 0;
    if (button != BuyButton) {
        Answer("OnPurchaseCancelled", "The purchase was cancelled");
        return;
    }
    Serve("OnPurchaseFailed", [&] {
        const std::string transaction = NewTransaction(sku);
        Unconsumed().Set(sku, transaction);
        Answer("OnPurchaseSucceeded", transaction);
    });
}

/// The sheet's own words; like a phone's store, it speaks the language of the device rather than the game's.
namespace Words {
constexpr DialogText TestStore{"This is a test store. No money is charged.",
                               "Esta es una tienda de prueba. No se cobra nada."};
constexpr DialogText Buy{"Buy", "Comprar"};
constexpr DialogText Cancel{"Cancel", "Cancelar"};
} // namespace Words

void ShowSheet(const Product& product) {
    const std::string language = UserLocale::LanguageCode();
    const std::string description = product.Description.empty() ? "" : product.Description + "\n";
    Dialog sheet{product.Title,
                 description + product.FormattedPrice() + "\n\n" + Words::TestStore.In(language),
                 {Words::Buy.In(language), Words::Cancel.In(language)}};
    // Like a phone's store sheet, the back key dismisses it, which cancels the purchase.
    sheet.LastCloses = true;
    openSheet = Dialogs::Show(std::move(sheet),
                              [sku = product.Sku](int button, const std::string&) { OnSheetAnswered(sku, button); });
}

} // namespace

void Connect() {
    connected = true;
    Answer("OnBillingSupported");
}

void Disconnect() {
    connected = false;
    Dialogs::Dismiss(std::exchange(openSheet, 0));
}

void EnableDetailedLog(bool enabled) {
    detailedLog = enabled;
}

void RequestProducts(const std::string& ids) {
    Serve("OnQueryInventoryFailed", [&] {
        std::vector<std::string> products;
        for (const std::string& sku : Strings::Split(ids, ',', true)) {
            if (const std::optional<Product> product = FindProduct(sku)) {
                products.push_back(product->ToJson());
            }
        }
        Answer("OnQueryInventorySucceeded", "[" + Strings::Join(products, ",") + "]");
        for (const std::string& transaction : Unconsumed().Values()) {
            Answer("OnPurchaseSucceeded", transaction);
        }
    });
}

void Purchase(const std::string& sku) {
    Serve("OnPurchaseFailed", [&] {
        const std::optional<Product> product = FindProduct(sku);
        if (!product) {
            throw ArgumentException("The store does not sell " + sku);
        }
        if (openSheet != 0) {
            throw InvalidOperationException("Another purchase is in progress");
        }
        // What is paid for but not consumed is handed over again instead of being sold twice.
        if (const std::optional<std::string> transaction = Unconsumed().Get(sku)) {
            Answer("OnPurchaseSucceeded", *transaction);
        } else {
            ShowSheet(*product);
        }
    });
}

void Consume(const std::string& sku) {
    Serve("OnConsumePurchaseFailed", [&] {
        const std::optional<std::string> transaction = Unconsumed().Get(sku);
        if (!transaction) {
            throw ArgumentException("There is no pending transaction for " + sku);
        }
        Unconsumed().Remove(sku);
        Answer("OnConsumePurchaseSucceeded", *transaction);
    });
}

void ConsumeAll() {
    Serve("OnConsumePurchaseFailed", [] {
        const std::vector<std::string> transactions = Unconsumed().Values();
        Unconsumed().Clear();
        for (const std::string& transaction : transactions) {
            Answer("OnConsumePurchaseSucceeded", transaction);
        }
    });
}

} // namespace Host::Billing
