// A JSON document of records, generated, then parsed into a tree of values again and again and summed by visiting it.

import java.util.ArrayList;
import java.util.List;

public class JsonParser {
    interface JsonValue {
        int checksum();
    }

    static class JsonNumber implements JsonValue {
        private final int value;

        JsonNumber(int value) { this.value = value; }

        public int getValue() { return value; }
        public int checksum() { return getValue() % 1000003; }
    }

    static class JsonString implements JsonValue {
        private final String value;

        JsonString(String value) { this.value = value; }

        public String getValue() { return value; }
        public int checksum() { return getValue().length() * 31 + getValue().charAt(0); }
    }

    static class JsonLiteral implements JsonValue {
        private final int code;

        JsonLiteral(int code) { this.code = code; }

        public int getCode() { return code; }
        public int checksum() { return getCode(); }
    }

    static class JsonArray implements JsonValue {
        private final List elements = new ArrayList();

        public void add(JsonValue value) { elements.add(value); }
        public int size() { return elements.size(); }
        public JsonValue get(int index) { return (JsonValue) elements.get(index); }

        public int checksum() {
            int sum = size();
            for (int i = 0; i < size(); i++) sum = (sum * 3 + get(i).checksum()) % 1000003;
            return sum;
        }
    }

    static class JsonObject implements JsonValue {
        private final List keys = new ArrayList();
        private final List values = new ArrayList();

        public void put(String key, JsonValue value) {
            keys.add(key);
            values.add(value);
        }

        public int size() { return keys.size(); }
        public String getKey(int index) { return (String) keys.get(index); }
        public JsonValue getValue(int index) { return (JsonValue) values.get(index); }

        public int checksum() {
            int sum = 0;
            for (int i = 0; i < size(); i++) {
                sum = (sum + getKey(i).length() * 7 + getValue(i).checksum()) % 1000003;
            }
            return sum;
        }
    }

    static class Lexer {
        private final String text;
        private int position;

        Lexer(String text) { this.text = text; }

        public int getPosition() { return position; }
        public boolean atEnd() { return position >= text.length(); }
        public char peek() { return text.charAt(position); }
        public char next() { return text.charAt(position++); }
        public String slice(int from, int to) { return text.substring(from, to); }

        public void skipWhitespace() {
            while (!atEnd() && isWhitespace(peek())) position++;
        }

        public void expect(char wanted) {
            skipWhitespace();
            if (next() != wanted) throw new IllegalStateException("expected " + wanted + " at " + getPosition());
        }

        static boolean isWhitespace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
        static boolean isDigit(char c) { return c >= '0' && c <= '9'; }
    }

    private final Lexer lexer;

    JsonParser(String text) { lexer = new Lexer(text); }

    JsonValue parseValue() {
        lexer.skipWhitespace();
        char c = lexer.peek();
        if (c == '{') return parseObject();
        if (c == '[') return parseArray();
        if (c == '"') return new JsonString(parseString());
        if (c == 't') return parseLiteral("true", 1);
        if (c == 'f') return parseLiteral("false", 2);
        if (c == 'n') return parseLiteral("null", 3);
        return parseNumber();
    }

    JsonObject parseObject() {
        JsonObject object = new JsonObject();
        lexer.expect('{');
        lexer.skipWhitespace();
        if (lexer.peek() == '}') {
            lexer.next();
            return object;
        }
        while (true) {
            lexer.skipWhitespace();
            String key = parseString();
            lexer.expect(':');
            object.put(key, parseValue());
            lexer.skipWhitespace();
            if (lexer.next() == '}') return object;
        }
    }

    JsonArray parseArray() {
        JsonArray array = new JsonArray();
        lexer.expect('[');
        lexer.skipWhitespace();
        if (lexer.peek() == ']') {
            lexer.next();
            return array;
        }
        while (true) {
            array.add(parseValue());
            lexer.skipWhitespace();
            if (lexer.next() == ']') return array;
        }
    }

    String parseString() {
        lexer.expect('"');
        int start = lexer.getPosition();
        while (lexer.peek() != '"') lexer.next();
        String value = lexer.slice(start, lexer.getPosition());
        lexer.next();
        return value;
    }

    JsonLiteral parseLiteral(String word, int code) {
        for (int i = 0; i < word.length(); i++) {
            if (lexer.next() != word.charAt(i)) throw new IllegalStateException("bad literal at " + lexer.getPosition());
        }
        return new JsonLiteral(code);
    }

    JsonNumber parseNumber() {
        boolean negative = lexer.peek() == '-';
        if (negative) lexer.next();
        int value = 0;
        while (!lexer.atEnd() && Lexer.isDigit(lexer.peek())) value = value * 10 + (lexer.next() - '0');
        return new JsonNumber(negative ? -value : value);
    }

    static String document(int records) {
        StringBuffer text = new StringBuffer("[\n");
        for (int i = 0; i < records; i++) {
            if (i > 0) text.append(",\n");
            text.append("  {\"id\": ").append(i).append(", \"name\": \"record").append(i % 97)
                .append("\", \"score\": ").append(i * 37 % 1000 - 500)
                .append(", \"active\": ").append(i % 3 == 0 ? "true" : "false")
                .append(", \"tags\": [\"t").append(i % 5).append("\", \"u").append(i % 7)
                .append("\"], \"parent\": ").append(i % 11 == 0 ? "null" : "{\"ref\": " + (i / 11) + "}")
                .append("}");
        }
        return text.append("\n]\n").toString();
    }

    public static void main(String[] args) {
        String text = document(2000);
        int checksum = 0;
        for (int round = 0; round < 10; round++) {
            JsonValue value = new JsonParser(text).parseValue();
            checksum = (checksum + value.checksum() + round) % 1000003;
        }
        System.out.println(checksum);
    }
}
