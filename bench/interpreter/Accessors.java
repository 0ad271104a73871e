/** Small objects used only through one-line getters and setters. */
public class Accessors {
    static class Account {
        private int balance;
        private int deposits;

        int getBalance() { return balance; }
        void setBalance(int value) { balance = value; }
        int getDeposits() { return deposits; }
        void setDeposits(int value) { deposits = value; }

        void deposit(int amount) {
            setBalance((getBalance() + amount) % 1000003);
            setDeposits(getDeposits() + 1);
        }
    }

    public static void main(String[] args) {
        Account[] accounts = new Account[64];
        for (int i = 0; i < accounts.length; i++) accounts[i] = new Account();
        int checksum = 0;
        for (int round = 0; round < 3000000; round++) {
            Account account = accounts[round % 64];
            account.deposit(round % 1000);
            checksum = (checksum + account.getBalance() + account.getDeposits()) % 1000003;
        }
        System.out.println(checksum);
    }
}
