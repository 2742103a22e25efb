// IRR and NPV over periodic cash flows (rates per period, as fractions).
#include "common/sheet/sheet_functions.h"

#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace sheet_detail {
namespace {

// Holds the value and the slope of the NPV at one rate, which together give one Newton step.
struct NpvAt {
    double value;
    double derivative;
};

// NPV(r) = sum of v[k] / (1 + r)^k for k = 0.. and its derivative in r.
NpvAt Npv(std::span<const double> flows, double rate)
{
    // Each term multiplies by discount once more, so factor is (1 + r)^-k at step k. The
    // derivative of v·(1 + r)^-k is -k·v·(1 + r)^-(k+1), hence the extra discount in the
    // derivative line.
    const double discount = 1.0 / (1.0 + rate);
    double factor = 1.0;
    double value = 0.0;
    double derivative = 0.0;
    for (size_t k = 0; k < flows.size(); ++k) {
        value += flows[k] * factor;
        derivative -= double(k) * flows[k] * factor * discount;
        factor *= discount;
    }
    return {value, derivative};
}

// Newton's method from the guess; nothing when it leaves r > -1 or stalls.
std::optional<double> Newton(std::span<const double> flows, double guess, double tolerance)
{
    double rate = guess;
    // The search takes at most 50 steps. A non-finite value, a flat slope or a step to r <= -1
    // ends it with nothing, which leaves the root to Bracketed.
    for (int i = 0; i < 50; ++i) {
        const NpvAt at = Npv(flows, rate);
        if (!std::isfinite(at.value) || !std::isfinite(at.derivative) || at.derivative == 0.0)
            return std::nullopt;
        const double next = rate - at.value / at.derivative;
        if (!std::isfinite(next) || next <= -1.0)
            return std::nullopt;
        // A step is converged when it is below 1e-12 relative to the rate, or absolute when |rate|
        // < 1. Even then it is accepted only if the NPV at the new rate is within tolerance, so a
        // stall on a flat stretch gives nothing.
        if (std::fabs(next - rate) <= 1e-12 * std::max(1.0, std::fabs(rate))) {
            if (std::fabs(Npv(flows, next).value) <= tolerance)
                return next;
            return std::nullopt;
        }
        rate = next;
    }
    return std::nullopt;
}

// Fallback: sample r = -1 + e^t from -99.9 % to +99,900 %, take the sign
// change nearest the guess and bisect it.
std::optional<double> Bracketed(std::span<const double> flows, double guess)
{
    constexpr int kSamples = 400;
    const double t0 = std::log(0.001), t1 = std::log(1000.0);
    std::optional<std::pair<double, double>> best;
    double bestDistance = 0.0;
    double previousRate = 0.0, previousValue = 0.0;
    bool havePrevious = false;
    for (int j = 0; j <= kSamples; ++j) {
        // The samples are log-spaced in 1 + r. j = 0 gives 0.001 - 1 = -0.999 and j = 400 gives
        // 1000 - 1 = 999, so rates near -1 are sampled most densely.
        const double rate = -1.0 + std::exp(t0 + (t1 - t0) * j / kSamples);
        const double value = Npv(flows, rate).value;
        // A non-finite NPV breaks the chain of neighbours, so no bracket spans it.
        if (!std::isfinite(value)) {
            havePrevious = false;
            continue;
        }
        // An exact zero or a change of sign between neighbouring samples marks a bracket. The
        // bracket whose midpoint lies closest to the guess is kept.
        if (havePrevious && (value == 0.0 || (previousValue < 0.0) != (value < 0.0))) {
            const double distance = std::fabs((previousRate + rate) / 2 - guess);
            if (!best || distance < bestDistance) {
                best = std::pair(previousRate, rate);
                bestDistance = distance;
            }
        }
        previousRate = rate;
        previousValue = value;
        havePrevious = true;
    }
    if (!best)
        return std::nullopt;
    double low = best->first, high = best->second;
    double lowValue = Npv(flows, low).value;
    // Each halving keeps low on the side that has low's sign. It stops after 200 halvings or once
    // the interval is below 1e-15 relative to low.
    for (int i = 0; i < 200 && high - low > 1e-15 * std::max(1.0, std::fabs(low)); ++i) {
        const double mid = (low + high) / 2;
        const double value = Npv(flows, mid).value;
        if (value == 0.0)
            return mid;
        if ((value < 0.0) == (lowValue < 0.0)) {
            low = mid;
            lowValue = value;
        } else {
            high = mid;
        }
    }
    return (low + high) / 2;
}

// IRR(values, [guess = 0.1]): the rate per period at which the NPV of the
// values (first one at time 0) is zero; #NUM! when there is none.
EvalValue Irr(const EvalContext& context, const EvalValue* args, int count)
{
    // The buffer lives on between calls on the same thread, so it is cleared before use.
    thread_local std::vector<double> flows;
    flows.clear();
    // Only args[0] supplies the cash flows, in order, the first at time 0.
    CellError error = ForEachNumber(context, args, 1, [](double x) { flows.push_back(x); });
    if (error != CellError::None)
        return EvalValue::Err(error);
    double guess = 0.1;
    if (count > 1 && !ToNumber(Scalar(context, args[1]), guess, error))
        return EvalValue::Err(error);
    bool positive = false, negative = false;
    // scale, the sum of |flows|, makes the Newton tolerance relative: flows of -1000 and 1100 give
    // 2100 · 1e-9.
    double scale = 0.0;
    for (double x : flows) {
        positive = positive || x > 0.0;
        negative = negative || x < 0.0;
        scale += std::fabs(x);
    }
    // Without both a positive and a negative flow the NPV cannot change sign, so no rate exists.
    if (!positive || !negative || guess <= -1.0)
        return EvalValue::Err(CellError::Num);
    if (auto rate = Newton(flows, guess, 1e-9 * scale))
        return EvalValue::Num(*rate);
    if (auto rate = Bracketed(flows, guess))
        return EvalValue::Num(*rate);
    return EvalValue::Err(CellError::Num);
}

// NPV(rate, values...): the values discounted from the end of period 1 on.
EvalValue NetPresentValue(const EvalContext& context, const EvalValue* args, int count)
{
    double rate = 0.0;
    CellError error = CellError::None;
    if (!ToNumber(Scalar(context, args[0]), rate, error))
        return EvalValue::Err(error);
    // At rate -1, 1 + rate is zero and every discount step would divide by it.
    if (rate == -1.0)
        return EvalValue::Err(CellError::DivZero);
    double value = 0.0;
    double factor = 1.0;
    // factor is divided before its first use, so the first value is already discounted one period:
    // NPV(0.1, 110) = 100.
    error = ForEachNumber(context, args + 1, count - 1, [&](double x) {
        factor /= 1.0 + rate;
        value += x * factor;
    });
    if (error != CellError::None)
        return EvalValue::Err(error);
    return std::isfinite(value) ? EvalValue::Num(value) : EvalValue::Err(CellError::Num);
}

const FunctionInfo kFunctions[] = {
    {"IRR", 1, 2, Irr, true},
    {"NPV", 2, 255, NetPresentValue, true},
};

} // namespace

std::span<const FunctionInfo> FinancialFunctions()
{
    return kFunctions;
}

} // namespace sheet_detail
