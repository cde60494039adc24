/*
 * Forwards each request to a static method of the Java billing class, found by name. Every call
 * passes through one helper that checks the platform first, so callers need no check of their own.
 * Nothing is returned from the bridge here.
 */
#include "framework/purchase/platform/android_store_binding.h"

#include "engine/core/application.h"
#include "engine/core/text/strings.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"

namespace Tessaro::Purchase::AndroidStoreBinding {

namespace {

/// The bridge's class, whose static methods these are.
constexpr const char* FullClassName = Host::JavaClasses::PurchaseStore;
// These names must match the Java methods exactly. A mismatch still compiles and shows only when
// the call is made.
constexpr const char* FunctionInit = "Init";
constexpr const char* FunctionInitWithLogs = "InitWithLogs";
constexpr const char* FunctionEnableHighDetailLogs = "EnableHighDetailLogs";
constexpr const char* FunctionRequestProductData = "RequestProductData";
constexpr const char* FunctionPurchaseProduct = "PurchaseProduct";
constexpr const char* FunctionFinishPendingTransaction = "FinishPendingTransaction";
constexpr const char* FunctionForceFinishPendingTransactions = "ForceFinishPendingTransactions";
constexpr const char* FunctionUnbind = "Unbind";

template <class... Args>
void Call(std::string_view function, const Args&... arguments) {
    // Tested before the Java class is touched, because there is no Java side to call on other
    // platforms.
    if (IsAvailable()) {
        Host::JavaClass(FullClassName).CallStatic(function, arguments...);
    }
}

} // namespace

bool IsAvailable() {
    return Velder::Application::Settings().platform == Velder::RuntimePlatform::Android;
}

void Init(bool highDetailLogsEnabled) {
    Call(highDetailLogsEnabled ? FunctionInitWithLogs : FunctionInit);
}

void EnableHighDetailLogs(bool enabled) {
    Call(FunctionEnableHighDetailLogs, enabled);
}

void RequestProductData(const std::vector<std::string>& ids) {
    // The ids travel as one string: "gems" and "coins" become "gems,coins". An id must therefore
    // contain no comma.
    Call(FunctionRequestProductData, Velder::Strings::Join(ids, ","));
}

void PurchaseProduct(const std::string& sku) {
    Call(FunctionPurchaseProduct, sku);
}

void FinishPendingTransaction(const std::string& sku) {
    Call(FunctionFinishPendingTransaction, sku);
}

void ForceFinishPendingTransactions() {
    Call(FunctionForceFinishPendingTransactions);
}

void Unbind() {
    Call(FunctionUnbind);
}

} // namespace Tessaro::Purchase::AndroidStoreBinding
