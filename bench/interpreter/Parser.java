/** A parser of a JSON document that looks at its text one character string at a time. */
public class Parser {
    private final String text;
    private int position;
    private int checksum;

    Parser(String text) {
        this.text = text;
    }

    String peek() {
        return text.substring(position, position + 1);
    }

    void skipSpaces() {
        while (peek().equals(" ")) position++;
    }

    void parseValue() {
        skipSpaces();
        String next = peek();
        if (next.equals("{")) {
            parseObject();
        } else if (next.equals("[")) {
            parseArray();
        } else if (next.equals("\"")) {
            parseString();
        } else {
            parseNumber();
        }
    }

    void parseObject() {
        position++;
        skipSpaces();
        if (peek().equals("}")) {
            position++;
            return;
        }
        while (true) {
            skipSpaces();
            String key = parseString();
            skipSpaces();
            position++;
            parseValue();
            if (key.equals("id")) checksum = (checksum + 7) % 1000003;
            skipSpaces();
            String separator = peek();
            position++;
            if (separator.equals("}")) return;
        }
    }

    void parseArray() {
        position++;
        skipSpaces();
        if (peek().equals("]")) {
            position++;
            return;
        }
        while (true) {
            parseValue();
            skipSpaces();
            String separator = peek();
            position++;
            if (separator.equals("]")) return;
        }
    }

    String parseString() {
        position++;
        int start = position;
        while (!peek().equals("\"")) position++;
        String value = text.substring(start, position);
        position++;
        checksum = (checksum + value.length()) % 1000003;
        return value;
    }

    void parseNumber() {
        int value = 0;
        while (true) {
            char digit = text.charAt(position);
            if (digit < '0' || digit > '9') break;
            value = (value * 10 + (digit - '0')) % 1000003;
            position++;
        }
        checksum = (checksum * 3 + value) % 1000003;
    }

    static String document() {
        String[] colours = {"red", "green", "blue"};
        StringBuffer text = new StringBuffer("[");
        for (int i = 0; i < 200; i++) {
            if (i > 0) text.append(", ");
            text.append("{\"id\": ").append(i * 37).append(", \"name\": \"item").append(i).append("\", \"tags\": [\"")
                .append(colours[i % 3]).append("\", \"").append(colours[(i + 1) % 3]).append("\"], \"values\": [")
                .append(i).append(", ").append(i * 2 % 100).append(", 12345], \"empty\": {}}");
        }
        return text.append("]").toString();
    }

    public static void main(String[] args) {
        String text = document();
        int checksum = 0;
        for (int round = 0; round < 200; round++) {
            Parser parser = new Parser(text);
            parser.parseValue();
            checksum = (checksum + parser.checksum) % 1000003;
        }
        System.out.println(checksum);
    }
}
