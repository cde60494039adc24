#include "framework/purchase/platform/android_store_binding.h"

#include "engine/core/application.h"
#include "engine/core/text/strings.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"

namespace Tessaro::Purchase::AndroidStoreBinding {

namespace {

template <class... Args>
void Call(std::string_view function, const Args&... arguments) {
    if (IsAvailable()) {
        Host::JavaClass(Host::JavaClasses::PurchaseStore).CallStatic(function, arguments...);
    }
}

} // namespace

bool IsAvailable() {
    return Velder::Application::Settings().platform == Velder::RuntimePlatform::Android;
}

void Init(bool highDetailLogsEnabled) {
    Call(highDetailLogsEnabled ? "InitWithLogs" : "Init");
}

void EnableHighDetailLogs(bool enabled) {
    Call("EnableHighDetailLogs", enabled);
}

void RequestProductData(const std::vector<std::string>& ids) {
    Call("RequestProductData", Velder::Strings::Join(ids, ","));
}

void PurchaseProduct(const std::string& sku) {
    Call("PurchaseProduct", sku);
}

void FinishPendingTransaction(const std::string& sku) {
    Call("FinishPendingTransaction", sku);
}

void ForceFinishPendingTransactions() {
    Call("ForceFinishPendingTransactions");
}

void Unbind() {
    Call("Unbind");
}

} // namespace Tessaro::Purchase::AndroidStoreBinding
