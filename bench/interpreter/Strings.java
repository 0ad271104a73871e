/** Builds lines from words and numbers, searches them, and reads them character by character. */
public class Strings {
    public static void main(String[] args) {
        String[] words = {"alpha", "beta", "gamma", "delta", "epsilon"};
        int hash = 0;
        for (int line = 1; line <= 40000; line++) {
            StringBuffer buffer = new StringBuffer();
            for (int i = 1; i <= 20; i++) buffer.append(words[(line + i) % 5]).append(line + i).append(" ");
            String text = buffer.toString();
            String tail = text.substring(text.indexOf("delta"));
            for (int i = 0; i < tail.length(); i++) hash = (hash * 31 + tail.charAt(i)) % 1000003;
        }
        System.out.println(hash);
    }
}
