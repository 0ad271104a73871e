// The engine's scanner keeps backslashes as they are, so these scripts have none.

function fibonacci(n) { return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2); }
function ackermann(m, n) { return m == 0 ? n + 1 : ackermann(m - 1, n == 0 ? 1 : ackermann(m, n - 1)); }
print("recursion " + fibonacci(15) + " " + ackermann(2, 3));

function counter(step) { var total = 0; return function () { return total += step; }; }
var byTwo = counter(2), byFive = counter(5);
print("closures " + [byTwo(), byTwo(), byFive(), byTwo()]);

function Point(x, y) { this.x = x; this.y = y; }
Point.prototype.toString = function () { return "(" + this.x + ", " + this.y + ")"; };
var point = new Point(3, -4), keys = [];
for (var key in {a: 1}) keys.push(key);
print("objects " + point + " " + (point instanceof Point) + " " + typeof point + " " + keys);

var numbers = [], seed = 7;
for (var i = 0; i < 40; i++) numbers.push(seed = seed * 1103 % 9973);
print("sorted " + numbers.sort(function (a, b) { return a - b; }).join(" "));
print("words " + "pear Apple fig banana".split(" ").sort().reverse().slice(1).concat(["kiwi"]));

var text = "The quick brown fox";
print([text.toUpperCase(), text.indexOf("brown"), text.substring(4, 9), text.charCodeAt(2), text.length].join("|"));
print(text.replace(/([a-z]+) ([a-z]+)/, "$2 $1") + " " + text.match(/o./g) + " " + encodeURIComponent("a b&c"));

function attempt(action) {
    var log = [];
    try { action(); log.push("done"); } catch (e) { log.push(e.name || e); } finally { log.push("finally"); }
    return log.join("+");
}
print("exceptions " + [
    attempt(function () {}),
    attempt(function () { throw "thrown"; }),
    attempt(function () { null.property; }),
    attempt(function () { undeclared(); }),
    attempt(function () { (1).toFixed(500); }),
    attempt(function () { eval("1 +* 2"); })
].join(" "));

print([0.1 + 0.2, 1 / 3, 1e21, 123456789012345680000, 5e-324, 1.7976931348623157e308, -1 / 0, 0 / 0].join(" "));
print([(1234.5678).toFixed(2), (0.000123).toExponential(1), (2.5e10).toPrecision(4), (255.5).toString(16)].join(" "));
print([parseFloat("3.25e2"), parseInt("zz", 36), -7 >> 1, -7 >>> 28, 7 % -3, Math.pow(2, 53), Math.sqrt(2)].join(" "));
print("dates " + Date.UTC(2004, 1, 29) + " " + new Date(86400000 * 365).getUTCFullYear());
