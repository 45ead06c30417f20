// The program's checked arithmetic of textio.h: the plain operation, then
// its check where the processor can neither trap nor note the condition.
#include "errors/operation_checks.h"
#include "textio.h"

using textio::RealOperation;

float storeReal(double value) {
    float stored = static_cast<float>(value);
    textio::checkStore(value, stored);
    return stored;
}

double addReals(double left, double right) {
    double result = left + right;
    textio::checkOperation(RealOperation::ADD, left, right, result);
    return result;
}

double subtractReals(double left, double right) {
    double result = left - right;
    textio::checkOperation(RealOperation::SUBTRACT, left, right, result);
    return result;
}

double multiplyReals(double left, double right) {
    double result = left * right;
    textio::checkOperation(RealOperation::MULTIPLY, left, right, result);
    return result;
}

double divideReals(double dividend, double divisor) {
    double result = dividend / divisor;
    textio::checkOperation(RealOperation::DIVIDE, dividend, divisor, result);
    return result;
}
